// The offscreen surface and its software renderer.
#include "engine/platform/offscreen_screen.h"

#include <SDL.h>

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

// The constructor is private, so the object is made with a plain new. When Make fails, its
// destructor meets null pointers and frees nothing.
std::unique_ptr<OffscreenScreen> OffscreenScreen::Create(int width, int height, std::string& error) {
    std::unique_ptr<OffscreenScreen> s(new OffscreenScreen());
    if (!s->Make(width, height, error)) return nullptr;
    return s;
}

// Builds the new surface and renderer completely before touching the old pair, so a failed Resize
// leaves the screen as it was. Create calls it while both members are still null.
bool OffscreenScreen::Make(int width, int height, std::string& error) {
    // As in the window: smooth scaling and rotation, read when textures are made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Surface* newSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* newRenderer = newSurface != nullptr ? SDL_CreateSoftwareRenderer(newSurface) : nullptr;
    if (newRenderer == nullptr) {
        error = SDL_GetError();
        if (newSurface != nullptr) SDL_FreeSurface(newSurface);
        return false;
    }
    // The renderer draws into the surface, so it has to go first.
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
    surface = newSurface;
    renderer = newRenderer;
    // A fresh renderer starts with blending off, so this is set again after each resize.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void OffscreenScreen::PollInput(World& world) {
    const Host& p = world.GetHost();
    if (p.ScreenWidth() == Width() && p.ScreenHeight() == Height()) return;
    // Make has just destroyed the old renderer, so the render system must get the new one before
    // it draws again.
    if (Resize(p.ScreenWidth(), p.ScreenHeight()) && target != nullptr) target->SetRenderer(renderer);
}

// Read from the surface itself, so the size follows each successful Make. Create hands out no
// object without a surface.
int OffscreenScreen::Width() const { return surface->w; }
int OffscreenScreen::Height() const { return surface->h; }

bool OffscreenScreen::Resize(int width, int height) {
    std::string error;
    if (Make(width, height, error)) return true;
    Log::Error("cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
               " offscreen screen: " + error);
    return false;
}

OffscreenScreen::~OffscreenScreen() {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
}

}  // namespace engine
