// The headless screen: an offscreen surface drawn by SDL's software renderer,
// so that a headless run draws exactly what a window would. The app runner
// makes one when there is no window; screenshots read its pixels.
#pragma once

#include <memory>
#include <string>

#include "engine/frame_order.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class RenderSystem;
class World;

/// The headless screen: an offscreen surface of the platform's size drawn by
/// SDL's software renderer, so a headless run draws exactly what a window would.
class OffscreenScreen : public FrameSystem {
public:
    /// nullptr with `error` set when SDL cannot make the surface.
    static std::unique_ptr<OffscreenScreen> Create(int width, int height, std::string& error);
    ~OffscreenScreen() override;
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
