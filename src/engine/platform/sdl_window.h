// The game's window on the desktop: one resizable, high-DPI aware SDL window
// with an accelerated renderer. It feeds SDL's events to the input as a frame
// system and presents each drawn frame. F11 and Alt+Enter toggle full screen:
// the window manager's full-screen state where there is one that honours it,
// else a borderless window over the whole display; either way the next toggle
// gives back the window as it was, in size and place.
#pragma once

#include <memory>
#include <string>

#include "engine/core/host.h"
#include "engine/frame_order.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class RenderSystem;

class SdlWindow : public FrameSystem {
public:
    /// Opens the window; nullptr when there is no display, with `error` saying why.
    static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height, std::string& error);
    ~SdlWindow() override;

    SDL_Renderer* Renderer() const { return renderer; }
    /// The screen facilities of the window: its drawable size, the display's
    /// dots per inch, and the system's URL opener.
    Host& GetHost();

    void PollInput(World& world) override;
    /// Presents the frame; paces frames to 60 per second when there is no vsync.
    void Render(World& world) override;

    void ToggleFullScreen();
    void SetFullScreen(bool on);
    bool IsFullScreen() const { return fullScreen; }

private:
    class WindowHost;
    SdlWindow() = default;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<WindowHost> host;
    bool vsync = false;
    bool fullScreen = false;
    bool borderless = false;  // full screen as a borderless window: no window manager did it
    int windowedX = 0;        // the window's place and size before full screen
    int windowedY = 0;
    int windowedW = 0;
    int windowedH = 0;
    unsigned long long lastPresent = 0;
};

}  // namespace engine
