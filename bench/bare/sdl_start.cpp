// The reference for the game's headless cold start: a bare SDL2 program with
// the same libraries that makes an offscreen software renderer of the same
// size, draws one frame and exits.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdio>

int main() {
    FT_Library fonts = nullptr;
    if (SDL_Init(0) != 0 || FT_Init_FreeType(&fonts) != 0) {
        std::fprintf(stderr, "sdl_start: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "sdl_start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 20, 60, 120, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    IMG_Quit();
    hb_buffer_destroy(hb_buffer_create());
    FT_Done_FreeType(fonts);
    Mix_Quit();
    SDL_Quit();
    return 0;
}
