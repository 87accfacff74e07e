// Draws the UI after the world: every canvas's images and labels in the layout
// pass's draw order, tinted by the state of their buttons and toggles, clipped
// by scroll views. Label textures are cached until the label changes.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/text_renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Image;
class RenderSystem;
class Text;
class World;

class UiRenderer {
public:
    /// Installs itself as the render system's UI pass; both must outlive the frames.
    UiRenderer(RenderSystem& render, World& world);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(World& world, SDL_Renderer* renderer);
    TextRenderer& Text() { return text; }
    /// Label textures made since start; a label that does not change makes one.
    int TextTexturesMade() const { return texturesMade; }

private:
    struct CachedLabel {
        Handle<engine::Text> label;
        unsigned version = 0;
        int fontPixels = 0;
        int wrapWidth = 0;
        Color color;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool made = false;  // rendered for these values, with or without a texture
    };
    CachedLabel* Label(engine::Text& label, SDL_Renderer* renderer, int fontPixels, int wrapWidth);
    void DropLabels();
    void DrawSliced(const Image& image, Color tint, Rect r, float scale, SDL_Renderer* renderer, int screenHeight);

    RenderSystem* render;
    World* world;
    TextRenderer text;
    std::vector<CachedLabel> labels;
    int texturesMade = 0;
};

}  // namespace engine
