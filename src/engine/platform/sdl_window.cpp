// SDL window, events and presentation; the offscreen screen.
#include "engine/platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/window_manager.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// The frame rate that Render holds to when the renderer has no vsync.
constexpr Uint64 FRAME_CAP_HZ = 60;

// Translates SDL's key codes to the engine's keys. Back shares Escape and the keypad's Enter
// shares Return; a key without an entry becomes Unknown, which PollInput drops.
Input::Key MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Input::Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Input::Key::Enter;
        case SDLK_SPACE: return Input::Key::Space;
        case SDLK_BACKSPACE: return Input::Key::Backspace;
        case SDLK_TAB: return Input::Key::Tab;
        case SDLK_LEFT: return Input::Key::Left;
        case SDLK_RIGHT: return Input::Key::Right;
        case SDLK_UP: return Input::Key::Up;
        case SDLK_DOWN: return Input::Key::Down;
        case SDLK_F11: return Input::Key::F11;
        default: return Input::Key::Unknown;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3, while the input gets left 0, right 1, middle
// 2. Other buttons give -1, which PollInput skips.
int MapButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// The host backed by the live window. It caches nothing and asks SDL through its owner at each
// call, so sizes are current after a resize or a full-screen change. The owner holds it and so
// outlives it.
class SdlWindow::WindowHost : public Host {
public:
    explicit WindowHost(SdlWindow& owner) : owner(&owner) {}

    int ScreenWidth() const override { return Size().first; }
    int ScreenHeight() const override { return Size().second; }
    float Dpi() const override {
        float dpi = 0;
        int display = SDL_GetWindowDisplayIndex(owner->window);
        // Without a display index or a reported density, the base class's value stands in.
        if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return Host::Dpi();
        return dpi;
    }
    void SetResolution(int width, int height, bool fullScreen) override {
        // A size that is not positive cannot be given to the window, so the base class handles the
        // call.
        if (width <= 0 || height <= 0) return Host::SetResolution(width, height, fullScreen);
        // The mode changes first: leaving full screen restores the saved window size, which would
        // otherwise overwrite the size asked for here. In full screen the width and height are not
        // used.
        owner->SetFullScreen(fullScreen);
        if (!fullScreen) SDL_SetWindowSize(owner->window, width, height);
    }
    void HandToSystemOpener(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open " + url + ": " + SDL_GetError());
    }
    void SetSystemClipboard(const std::string& text) override {
        // Unlike the opener above, which just logs a warning, a clipboard failure is thrown to the
        // caller.
        if (SDL_SetClipboardText(text.c_str()) != 0) throw std::runtime_error(SDL_GetError());
    }

    /// Converts window coordinates (top-left origin, in points) to screen pixels.
    Vec2 ToScreen(int x, int y) const {
        // Window points and drawable pixels differ on a high-DPI display, so each axis is scaled,
        // and y is flipped to count from the bottom. With an 800 x 600 window and 1600 x 1200
        // pixels, (100, 50) becomes (200, 1200 - 100) = (200, 1100). A zero window side uses a
        // scale of 1 instead of dividing by zero.
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(owner->window, &ww, &wh);
        auto [pw, ph] = Size();
        float sx = ww > 0 ? static_cast<float>(pw) / ww : 1;
        float sy = wh > 0 ? static_cast<float>(ph) / wh : 1;
        return {x * sx, ph - y * sy};
    }
    // SDL gives finger positions as fractions of the window, so the pixel size alone is enough. On
    // 1600 x 1200 pixels, (0.25, 0.25) becomes (400, 900).
    Vec2 FingerToScreen(float nx, float ny) const {
        auto [pw, ph] = Size();
        return {nx * pw, ph - ny * ph};
    }

private:
    std::pair<int, int> Size() const {
        int w = 0;
        int h = 0;
        // The renderer's output size is in pixels; the window's own size would be in points.
        SDL_GetRendererOutputSize(owner->renderer, &w, &h);
        return {w, h};
    }
    SdlWindow* owner;
};

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height, std::string& error) {
    // Without a display server SDL would quietly pick its offscreen driver and
    // "open" a window nobody sees.
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    // A driver named in SDL_VIDEODRIVER is a deliberate choice, so this check and the driver check
    // below are both skipped then.
    if (chosen == nullptr && SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL returns null when no driver is current, and a std::string must not be built from null.
    std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (chosen == nullptr && (driver == "offscreen" || driver == "dummy")) {
        // No SdlWindow exists yet, so the subsystems started above are released by hand. From the
        // construction below onwards, its destructor does that on each early return.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "SDL found only its " + driver + " video driver";
        return nullptr;
    }
    // Textures take their scaling quality from this hint when they are created, so it is set
    // before any can be made with this renderer.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to the software renderer when no accelerated one with vsync can be made.
    if (w->renderer == nullptr) w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    if (w->renderer == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    // Asking for vsync does not guarantee it, so the flag is read back from the renderer that was
    // made. Render paces frames itself when it is false, which also covers a failed query.
    if (SDL_GetRendererInfo(w->renderer, &info) == 0) w->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(w->renderer, SDL_BLENDMODE_BLEND);
    w->host = std::make_unique<WindowHost>(*w);
    return w;
}

Host& SdlWindow::GetHost() { return *host; }

// Undoes Open in reverse: the renderer before the window it draws to, then the subsystems. The
// null checks cover an Open that stopped halfway.
SdlWindow::~SdlWindow() {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::ToggleFullScreen() { SetFullScreen(!fullScreen); }

void SdlWindow::SetFullScreen(bool on) {
    // A second request for full screen must stop here, or the display-sized window would be saved
    // as the windowed place and size.
    if (on == fullScreen) return;
    if (on) {
        // Saved before anything changes, for the way back at the end of this method.
        SDL_GetWindowPosition(window, &windowedX, &windowedY);
        SDL_GetWindowSize(window, &windowedW, &windowedH);
        // A failed lookup gives a negative index; the first display is used then.
        int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        SDL_Rect bounds{0, 0, 0, 0};
        SDL_GetDisplayBounds(display, &bounds);
        fullScreen = true;
        // The full-screen state is the window manager's to grant. Without one
        // (a plain X server) SDL believes it but the window keeps its size,
        // and the frame would be drawn for the display and cut off.
        if (HasWindowManager(window) && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) return;
        Log::Info("full screen as a borderless window over the display");
        // Records which of the two ways was taken, because leaving must undo that same one.
        borderless = true;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        SDL_RaiseWindow(window);
        return;
    }
    fullScreen = false;
    if (borderless) {
        borderless = false;
        SDL_SetWindowBordered(window, SDL_TRUE);
    } else {
        SDL_SetWindowFullscreen(window, 0);
    }
    // Both ways back end here: the size and place saved on entry are put back once the border or
    // the normal window state has returned.
    SDL_SetWindowSize(window, windowedW, windowedH);
    SDL_SetWindowPosition(window, windowedX, windowedY);
}

void SdlWindow::PollInput(World& world) {
    Input& input = world.GetInput();
    SDL_Event e;
    // Empties the whole event queue each frame, so input does not lag behind when several events
    // arrive between frames.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: host->Quit(); break;
            case SDL_KEYDOWN:
                // A held key sends repeated key-downs. Dropping them makes one press count once,
                // and keeps a held F11 from flipping the mode back and forth.
                if (e.key.repeat != 0) break;
                if (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0)) {
                    // The press that toggles full screen is consumed here and not queued for the
                    // game.
                    ToggleFullScreen();
                    break;
                }
                if (Input::Key k = MapKey(e.key.keysym.sym); k != Input::Key::Unknown) input.QueueKeyDown(k);
                break;
            case SDL_KEYUP:
                if (Input::Key k = MapKey(e.key.keysym.sym); k != Input::Key::Unknown) input.QueueKeyUp(k);
                break;
            // Touches arrive as fingers; SDL's mouse copies of them would make every tap two.
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.QueueMouseMove(host->ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int button = MapButton(e.button.button);
                if (button < 0) break;
                Vec2 p = host->ToScreen(e.button.x, e.button.y);
                if (e.type == SDL_MOUSEBUTTONDOWN) input.QueueMouseDown(button, p);
                else input.QueueMouseUp(button, p);
                break;
            }
            case SDL_MOUSEWHEEL: {
                float dy = e.wheel.preciseY;
                // With flipped scrolling SDL reports the opposite sign; negating it gives the
                // input one convention for both settings.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
                input.QueueMouseWheel(dy);
                break;
            }
            case SDL_FINGERDOWN:
                // The three finger events narrow the id in the same way, so the down, moves and up
                // of one finger carry the same number.
                input.QueueTouchDown(static_cast<int>(e.tfinger.fingerId),
                                     host->FingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                input.QueueTouchMove(static_cast<int>(e.tfinger.fingerId),
                                     host->FingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.QueueTouchUp(static_cast<int>(e.tfinger.fingerId),
                                   host->FingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            default: break;
        }
    }
}

// Presents first, then sleeps for what is left of the frame's budget if there is no vsync. With a
// counter of 1,000,000,000 ticks a second the budget is 16,666,666; if 10,000,000 have passed,
// 6,666,666 remain and the delay is 6 ms, rounded down.
void SdlWindow::Render(World& world) {
    (void)world;
    SDL_RenderPresent(renderer);
    if (!vsync) {
        Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 budget = frequency / FRAME_CAP_HZ;
        Uint64 now = SDL_GetPerformanceCounter();
        // Zero means no frame has been timed yet, so the first one is not delayed.
        if (lastPresent != 0 && now - lastPresent < budget) {
            SDL_Delay(static_cast<Uint32>((budget - (now - lastPresent)) * 1000 / frequency));
        }
        // Read again after the delay, so the sleep is not counted as part of the next frame's
        // time.
        lastPresent = SDL_GetPerformanceCounter();
    }
}

}  // namespace engine
