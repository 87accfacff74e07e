// Draws the world through SDL's 2D renderer: the camera's background, the
// sprites in sorting order, then the UI. The same code draws into a window or,
// headless, into an offscreen surface through SDL's software renderer. After
// drawing it tells objects that left every camera's view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/frame_order.h"
#include "engine/render/texture_cache.h"

struct SDL_Renderer;

namespace engine {

class Camera;
class Component;
class SpriteRenderer;
struct Rect;
struct RuntimeSprite;
struct Vec2;
class World;
class Scene;
class SceneObject;

class RenderSystem : public FrameSystem {
public:
    /// Keeps no ownership of the renderer; it must outlive this system.
    RenderSystem(SDL_Renderer* renderer, World& world);
    ~RenderSystem() override;

    void Render(World& world) override;
    /// A hidden sprite counts as out of view, without a call.
    void ObjectDeactivated(SceneObject& object) override;

    /// Writes the last drawn frame to a PNG file; false (logged) on failure.
    /// In a window, only valid from inside Render; use RequestScreenshot.
    bool SaveScreenshot(const std::string& path);
    /// Writes the next drawn frame to a PNG file, before it is presented.
    void RequestScreenshot(std::string path) { screenshotPath = std::move(path); }
    /// Whether the last requested screenshot was written.
    bool ScreenshotWritten() const { return screenshotWritten; }
    /// Draws the UI after the world; set by the UI renderer.
    void SetUiPass(std::function<void(World&, SDL_Renderer*)> pass) { uiPass = std::move(pass); }

    /// Draws with another renderer from the next frame on (a resized offscreen
    /// screen); every texture made for the old one goes first.
    void SetRenderer(SDL_Renderer* value);
    /// Called when the renderer changes, so the UI drops its label textures.
    void SetRendererChanged(std::function<void()> callback) { rendererChanged = std::move(callback); }

    /// With drawing off a frame only works out which sprites are in view and
    /// tells those that left it, as it does when drawing: for solvers,
    /// benchmarks and long headless runs that look at no picture.
    void SetDrawing(bool value) { drawing = value; }
    bool Drawing() const { return drawing; }
    TextureCache& Textures() { return textures; }
    SDL_Renderer* Renderer() const { return renderer; }
    int DrawnSprites() const { return drawnSprites; }

private:
    void DrawSprites(World& world, int width, int height);
    /// Reads the natural sizes of the sprites of `object` and its children,
    /// hidden ones too; returns how many sprite renderers there are.
    size_t ReadNaturalSizes(const SceneObject& object);
    /// Works out where `s` sits in the world, and its bounds, from its
    /// object's world transform and its picture's natural size.
    static void Place(SpriteRenderer& s, Vec2 natural, const RuntimeSprite* runtime);

    SDL_Renderer* renderer;
    TextureCache textures;
    std::function<void(World&, SDL_Renderer*)> uiPass;
    std::function<void()> rendererChanged;
    std::vector<Handle<SpriteRenderer>> becameInvisible;
    // Kept between frames so that a frame allocates nothing once they have grown.
    std::vector<Camera*> cameras;
    std::vector<Rect> views;
    /// The screen rectangles set by the covering tiles drawn so far this frame,
    /// while the background is still to be laid.
    struct PixelRect {
        int x, y, w, h;
    };
    std::vector<PixelRect> covered;
    std::vector<int> columnEdges;
    std::vector<int> rowEdges;
    bool backgroundPending = false;
    void LayBackground(Color background, int width, int height);
    struct DrawItem {
        int order;
        size_t sequence;
        SpriteRenderer* sprite;
    };
    static constexpr size_t RESERVED_SPRITES = 256;
    std::vector<SpriteRenderer*> found;
    uint64_t foundVersion = 0;
    uint64_t sortedVersion = 0;
    // The scene whose sprites, hidden ones too, have had their natural sizes
    // read: a pooled object shown in play then finds its size in the cache.
    const Scene* sizesReadFor = nullptr;
    std::vector<DrawItem> sprites;
    std::vector<Handle<Component>> targets;
    bool drawing = true;
    int drawnSprites = 0;
    std::string screenshotPath;
    bool screenshotWritten = false;
};

}  // namespace engine
