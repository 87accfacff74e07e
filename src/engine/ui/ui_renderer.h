// Draws the UI after the world: every canvas's images and labels in the layout
// pass's draw order, tinted by the state of their buttons and toggles, clipped
// by scroll views. Label textures are cached until the label changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/ui_layout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Image;
class RenderSystem;
class Text;
class World;

struct UiDrawItem;

/// How a label is laid out on the screen: its font file, its size and
/// smallest size in pixels, its wrap width and its box (the rectangle).
TextStyle LabelStyle(const Text& label, const UiDrawItem& item, const std::string& fontFile);

/// Lays out every active label of the canvases for a screen of that size, as
/// the renderer would, and records on each whether it overflows; draws nothing.
void FitLabels(World& world, TextRenderer& text, int screenWidth, int screenHeight);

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
        int boxWidth = 0;
        int boxHeight = 0;
        Color color;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool made = false;  // rendered for these values, with or without a texture
    };
    /// The label's texture for `style`, made again when the label or the style
    /// changed; fills in the style's font file then.
    CachedLabel* Label(engine::Text& label, SDL_Renderer* renderer, TextStyle& style);
    std::vector<ColoredRun> LabelRuns(const engine::Text& label) const;
    void DropLabels();
    void DrawSliced(const Image& image, Color tint, Rect r, float scale, SDL_Renderer* renderer, int screenHeight);

    RenderSystem* render;
    World* world;
    TextRenderer text;
    std::vector<CachedLabel> labels;
    UiLayoutCache layout;
    int texturesMade = 0;
};

}  // namespace engine
