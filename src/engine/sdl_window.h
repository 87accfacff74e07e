// The game's window on the desktop: one resizable, high-DPI aware SDL window
// with an accelerated renderer. It feeds SDL's events to the input as a frame
// system and presents each drawn frame. F11 and Alt+Enter toggle full screen.
#pragma once

#include <memory>
#include <string>

#include "engine/frame_order.h"
#include "engine/platform.h"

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
    Platform& GetPlatform();

    void PollInput(World& world) override;
    /// Presents the frame; paces frames to 60 per second when there is no vsync.
    void Render(World& world) override;

    void ToggleFullScreen();

private:
    class WindowPlatform;
    SdlWindow() = default;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<WindowPlatform> platform;
    bool vsync = false;
    unsigned long long lastPresent = 0;
};

/// The headless screen: an offscreen surface of the platform's size drawn by
/// SDL's software renderer, so a headless run draws exactly what a window would.
class OffscreenScreen : public FrameSystem {
public:
    /// nullptr with `error` set when SDL cannot make the surface.
    static std::unique_ptr<OffscreenScreen> Create(int width, int height, std::string& error);
    ~OffscreenScreen();
    SDL_Renderer* Renderer() const { return renderer; }
    int Width() const;
    int Height() const;
    /// Makes a new surface and renderer of that size; the old renderer and
    /// everything made with it are gone. False (logged) when SDL cannot.
    bool Resize(int width, int height);
    /// Hands the new renderer to `render` whenever the screen is resized; keeps a reference.
    void Feed(RenderSystem& render) { target = &render; }
    /// Follows the platform's screen size, which SetResolution changes.
    void PollInput(World& world) override;

private:
    OffscreenScreen() = default;
    RenderSystem* target = nullptr;
    bool Make(int width, int height, std::string& error);
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

}  // namespace engine
