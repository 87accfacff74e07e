// The 24-bit PNG writer.
#include "engine/render/rgb_png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace engine {

// Takes the renderer's current output through a 24-bit surface to a PNG, each step returning early
// with its own message once one fails. It reads what is drawn at the moment of the call, so call
// it after drawing and before presenting. The surface frees itself on every return.
bool WriteRgbPng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    if (renderer == nullptr) {
        error = "nothing draws the screen";
        return false;
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        error = std::string("cannot read the screen size: ") + SDL_GetError();
        return false;
    }
    // SDL_image writes a surface without an alpha mask as PNG colour type 2 (RGB).
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24), SDL_FreeSurface);
    if (surface == nullptr) {
        error = std::string("cannot make a picture of the screen: ") + SDL_GetError();
        return false;
    }
    // SDL may pad rows to four bytes, so the surface's own pitch is passed: five pixels take 15
    // bytes in a row of 16.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) != 0) {
        error = std::string("cannot read the screen: ") + SDL_GetError();
        return false;
    }
    const std::string temporary = path + ".part";
    if (IMG_SavePNG(surface.get(), temporary.c_str()) != 0) {
        error = std::string("cannot write ") + temporary + ": " + SDL_GetError();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is built before the removal below, which overwrites `ec`.
        error = "cannot move " + temporary + " to " + path + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
