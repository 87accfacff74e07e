// Draws an SVG as a square PNG of a given size, with the SDL_image loader the
// game draws its art with. The build makes the desktop icon's sizes with it.
// usage: render_icon SVG SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

// Returns 2 for a bad command line and 1 when reading, drawing or writing fails, so a calling
// script can tell them apart.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon SVG SIZE OUT.png\n");
        return 2;
    }
    const std::string svg = argv[1];
    const std::string sizeText = argv[2];
    const std::string out = argv[3];
    int size = 0;
    auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    // The end check rejects trailing text: "64px" parses as 64 but stops at the "p". A number too
    // large for an int sets ec instead.
    if (ec != std::errc() || end != sizeText.data() + sizeText.size() || size < 16 || size > 4096) {
        std::fprintf(stderr, "render_icon: \"%s\" is not a size in pixels from 16 to 4096\n", sizeText.c_str());
        return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    if (rw == nullptr) {
        std::fprintf(stderr, "render_icon: %s: %s\n", svg.c_str(), SDL_GetError());
        return 1;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size, size);
    // The loader leaves the stream open, so it is closed here, before the null check, to cover
    // both outcomes.
    SDL_RWclose(rw);
    if (surface == nullptr) {
        std::fprintf(stderr, "render_icon: %s: not a drawable SVG: %s\n", svg.c_str(), IMG_GetError());
        return 1;
    }
    int code = 0;
    // The loader keeps the drawing's proportions, so a 2:1 SVG asked for at 256 comes back 256x128
    // and is refused.
    if (surface->w != size || surface->h != size) {
        std::fprintf(stderr, "render_icon: %s: drawn %dx%d, not %dx%d; the icon must be square\n", svg.c_str(),
                     surface->w, surface->h, size, size);
        code = 1;
    } else {
        std::error_code dirError;
        // The error is not checked here: a bare file name has an empty parent, and a folder that
        // could not be made shows up as a failed save.
        std::filesystem::create_directories(std::filesystem::path(out).parent_path(), dirError);
        if (IMG_SavePNG(surface, out.c_str()) != 0) {
            std::fprintf(stderr, "render_icon: cannot write %s: %s\n", out.c_str(), IMG_GetError());
            code = 1;
        }
    }
    SDL_FreeSurface(surface);
    return code;
}
