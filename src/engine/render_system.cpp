// World drawing and visibility.
#include "engine/render_system.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

namespace engine {

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

RenderSystem::RenderSystem(SDL_Renderer* renderer, World& world)
    : renderer(renderer), textures(renderer, [&world](const std::string& p) { return world.ResolveAsset(p); }) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::ObjectDeactivated(SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) s->visible = false;
    }
}

void RenderSystem::SetRenderer(SDL_Renderer* value) {
    if (value == renderer) return;
    if (rendererChanged) rendererChanged();
    textures.SetRenderer(value);
    renderer = value;
}

void RenderSystem::Render(World& world) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    DrawSprites(world, width, height);
    if (uiPass && drawing) uiPass(world, renderer);
    if (!screenshotPath.empty()) {
        screenshotWritten = SaveScreenshot(screenshotPath);
        screenshotPath.clear();
    }

    // Last: the callbacks may destroy or hide objects.
    for (const auto& handle : becameInvisible) {
        SpriteRenderer* r = handle.Get();
        if (r == nullptr) continue;
        targets.clear();
        for (const auto& c : r->Object().Components()) targets.emplace_back(c.get());
        for (const auto& t : targets) {
            if (Component* c = t.Get(); c != nullptr && c->IsActiveAndEnabled()) c->OnBecameInvisible();
        }
    }
    becameInvisible.clear();
}

void RenderSystem::DrawSprites(World& world, int width, int height) {
    // The lookups walk every component of every object; they are done again
    // only when the scene's structure changed since the last frame.
    if (world.StructureVersion() != foundVersion) {
        foundVersion = world.StructureVersion();
        cameras.clear();
        world.FindAll(cameras);
        found.clear();
        world.FindAll(found);
    }
    Camera* main = cameras.empty() ? nullptr : cameras.front();
    Color background = main != nullptr ? main->BackgroundColor() : Color{0, 0, 0, 1};
    if (drawing) {
        SDL_SetRenderDrawColor(renderer, ChannelByte(background.r), ChannelByte(background.g), ChannelByte(background.b),
                               255);
        SDL_RenderClear(renderer);
    }
    drawnSprites = 0;
    if (main == nullptr || width <= 0 || height <= 0) return;

    views.clear();
    for (Camera* c : cameras) views.push_back(c->ViewRect(width, height));

    // Sorting order first, then scene order; std::stable_sort would allocate a buffer each frame.
    sprites.clear();
    for (size_t i = 0; i < found.size(); ++i) sprites.push_back({found[i]->SortingOrder(), i, found[i]});
    std::sort(sprites.begin(), sprites.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    float ppu = main->PixelsPerUnit(height);
    for (const DrawItem& item : sprites) {
        SpriteRenderer* s = item.sprite;
        // What is not drawn is not visible, so a pooled object shown again off
        // the screen is not told it left the view.
        bool wasVisible = s->visible;
        s->visible = false;
        if (!s->Enabled() || !s->Sprite().IsSet()) continue;
        auto natural = textures.NaturalSize(s->Sprite().path);
        if (!natural) continue;
        SceneObject& o = s->Object();
        Vec3 scale = o.Scale();
        float worldW = natural->x / s->PixelsPerUnit() * std::fabs(scale.x);
        float worldH = natural->y / s->PixelsPerUnit() * std::fabs(scale.y);
        Vec3 p = o.Position();
        float rotation = o.Rotation();

        // Axis-aligned world bounds of the rotated rectangle, for visibility.
        float r = rotation * std::numbers::pi_v<float> / 180;
        float c = std::fabs(std::cos(r));
        float sn = std::fabs(std::sin(r));
        float bw = worldW * c + worldH * sn;
        float bh = worldW * sn + worldH * c;
        s->bounds = {p.x - bw / 2, p.y - bh / 2, bw, bh};
        bool visible = std::any_of(views.begin(), views.end(), [&](const Rect& v) { return Overlaps(v, s->bounds); });
        if (wasVisible && !visible) becameInvisible.emplace_back(s);
        s->visible = visible;
        if (!visible || !drawing) continue;

        float pw = worldW * ppu;
        float ph = worldH * ppu;
        SDL_Texture* texture = textures.Get(s->Sprite().path, static_cast<int>(std::ceil(pw)),
                                            static_cast<int>(std::ceil(ph)));
        if (texture == nullptr) continue;
        Vec2 centre = main->WorldToScreen({p.x, p.y}, width, height);
        SDL_FRect dst{centre.x - pw / 2, height - centre.y - ph / 2, pw, ph};
        Color tint = s->GetColor();
        SDL_SetTextureColorMod(texture, ChannelByte(tint.r), ChannelByte(tint.g), ChannelByte(tint.b));
        SDL_SetTextureAlphaMod(texture, ChannelByte(tint.a));
        int flip = SDL_FLIP_NONE;
        if (s->FlipY() != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
        if (s->FlipX() != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
        // A turned sprite needs filtering to keep its edges smooth; an upright one
        // is drawn at about its rasterised size, where the cheap filter is as good.
        bool upright = std::fmod(std::fabs(rotation), 90.0f) < 0.01f;
        SDL_SetTextureScaleMode(texture, upright ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (upright) {
            // On whole pixels, so tiles laid edge to edge meet without a seam.
            float left = std::round(dst.x);
            float topEdge = std::round(dst.y);
            dst = {left, topEdge, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - topEdge};
        }
        // SDL turns clockwise on a y-down screen; our rotation is counter-clockwise.
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
        ++drawnSprites;
    }
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        Log::Error("screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0 &&
              IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("screenshot " + path + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
