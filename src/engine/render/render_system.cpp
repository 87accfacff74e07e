// World drawing and visibility.
#include "engine/render/render_system.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/png_file.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

RenderSystem::RenderSystem(SDL_Renderer* renderer, World& world)
    : renderer(renderer), textures(renderer, [&world](const std::string& p) { return world.ResolveAsset(p); }) {
    // Room for a busy level's sprites, so that showing pooled objects in play
    // does not grow the lists.
    found.reserve(RESERVED_SPRITES);
    sprites.reserve(RESERVED_SPRITES);
    becameInvisible.reserve(RESERVED_SPRITES / 4);
    targets.reserve(16);
    covered.reserve(RESERVED_SPRITES);
    columnEdges.reserve(2 * RESERVED_SPRITES + 2);
    rowEdges.reserve(2 * RESERVED_SPRITES + 2);
}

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

size_t RenderSystem::ReadNaturalSizes(const SceneObject& object) {
    size_t count = 0;
    for (const auto& c : object.Components()) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) {
            ++count;
            if (s->Sprite().IsSet()) textures.NaturalSize(s->Sprite().path);
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) count += ReadNaturalSizes(object.Child(i));
    return count;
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
        if (&world.ActiveScene() != sizesReadFor) {
            sizesReadFor = &world.ActiveScene();
            size_t count = 0;
            for (const auto& root : sizesReadFor->Roots()) count += ReadNaturalSizes(*root);
            // Room for every sprite of the scene shown at once, so that showing
            // its hidden objects in play does not grow the lists.
            found.reserve(count + RESERVED_SPRITES);
            sprites.reserve(count + RESERVED_SPRITES);
        }
    }
    Camera* main = cameras.empty() ? nullptr : cameras.front();
    Color background = main != nullptr ? main->BackgroundColor() : Color{0, 0, 0, 1};
    // The background is laid only where the covering tiles drawn first leave
    // gaps, just before the first picture that is not such a tile (or at the
    // end): laid all over first, most of it would be covered at once.
    covered.clear();
    backgroundPending = false;
    if (drawing) {
        SDL_SetRenderDrawColor(renderer, ChannelByte(background.r), ChannelByte(background.g),
                               ChannelByte(background.b), 255);
        backgroundPending = true;
    }
    drawnSprites = 0;
    if (main == nullptr || width <= 0 || height <= 0) {
        LayBackground(background, width, height);
        return;
    }

    views.clear();
    for (Camera* c : cameras) views.push_back(c->ViewRect(width, height));

    // Sorting order first, then scene order, sorted again only when the set
    // or a sorting order changed; std::stable_sort would allocate a buffer.
    bool resort = sortedVersion != foundVersion || sprites.size() != found.size();
    for (size_t i = 0; !resort && i < sprites.size(); ++i)
        resort = sprites[i].order != sprites[i].sprite->SortingOrder();
    if (resort) {
        sortedVersion = foundVersion;
        sprites.clear();
        for (size_t i = 0; i < found.size(); ++i) sprites.push_back({found[i]->SortingOrder(), i, found[i]});
        std::sort(sprites.begin(), sprites.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
    }
    float ppu = main->PixelsPerUnit(width, height);
    for (const DrawItem& item : sprites) {
        SpriteRenderer* s = item.sprite;
        // What is not drawn is not visible, so a pooled object shown again off
        // the screen is not told it left the view.
        bool wasVisible = s->visible;
        s->visible = false;
        const RuntimeSprite* runtime = s->GetRuntimeSprite();
        if (!s->Enabled() || (runtime == nullptr && !s->Sprite().IsSet())) continue;
        if (runtime == nullptr && s->naturalVersion != s->SpriteVersion()) {
            s->natural = textures.NaturalSize(s->Sprite().path);
            s->naturalVersion = s->SpriteVersion();
            s->placedAt = 0;
        }
        auto natural =
            runtime != nullptr ? std::optional<Vec2>(Vec2{runtime->rect.width, runtime->rect.height}) : s->natural;
        if (!natural) continue;
        // A run-time sprite's cut may change under it, so it is placed every frame.
        if (runtime != nullptr || s->placedAt == 0 || s->Object().TransformChangedSince(s->placedAt)) {
            Place(*s, *natural, runtime);
        }
        bool visible = std::any_of(views.begin(), views.end(), [&](const Rect& v) { return Overlaps(v, s->bounds); });
        if (wasVisible && !visible) becameInvisible.emplace_back(s);
        s->visible = visible;
        if (!visible || !drawing) continue;

        const SpriteRenderer::Placement& placed = s->placement;
        float worldW = placed.width;
        float worldH = placed.height;
        float rotation = placed.rotation;
        float pw = worldW * ppu;
        float ph = worldH * ppu;
        SDL_Texture* texture = runtime != nullptr ? textures.GetRuntime(runtime->texture)
                                                  : textures.Get(s->Sprite().path, static_cast<int>(std::ceil(pw)),
                                                                 static_cast<int>(std::ceil(ph)));
        if (texture == nullptr) continue;
        SDL_Rect runtimeRect{};
        if (runtime != nullptr) {
            runtimeRect = {static_cast<int>(runtime->rect.x), static_cast<int>(runtime->rect.y),
                           static_cast<int>(runtime->rect.width), static_cast<int>(runtime->rect.height)};
        }
        Vec2 centre = main->WorldToScreen(placed.centre, width, height);
        SDL_FRect dst{centre.x - pw / 2, height - centre.y - ph / 2, pw, ph};
        Color tint = s->GetColor();
        // An opaque picture drawn unfaded covers what is below it: no blending needed.
        bool cover = runtime == nullptr && ChannelByte(tint.a) == 255 && textures.IsOpaque(texture);
        int flip = SDL_FLIP_NONE;
        if (s->FlipY() != placed.mirrorY) flip |= SDL_FLIP_VERTICAL;
        if (s->FlipX() != placed.mirrorX) flip |= SDL_FLIP_HORIZONTAL;
        // A turned sprite needs filtering to keep its edges smooth; an upright one
        // is drawn at about its rasterised size, where the cheap filter is as good.
        bool upright = std::fmod(std::fabs(rotation), 90.0f) < 0.01f;
        if (upright) {
            // On whole pixels, so tiles laid edge to edge meet without a seam.
            float left = std::round(dst.x);
            float topEdge = std::round(dst.y);
            dst = {left, topEdge, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - topEdge};
        }
        // A covering tile drawn wholly on the screen, neither turned nor
        // mirrored, comes from a copy already scaled to its size: the same
        // pixels the scaling would pick, copied instead of picked again.
        double turns = -static_cast<double>(rotation) / 360.0;
        // A plain copy of an opaque picture sets every pixel of its rectangle.
        const bool plainCopy =
            cover && upright && flip == SDL_FLIP_NONE && static_cast<double>(static_cast<int>(turns)) == turns;
        if (plainCopy && dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= static_cast<float>(width) &&
            dst.y + dst.h <= static_cast<float>(height)) {
            texture = textures.AtDrawnSize(texture, static_cast<int>(dst.w), static_cast<int>(dst.h));
        }
        SDL_SetTextureColorMod(texture, ChannelByte(tint.r), ChannelByte(tint.g), ChannelByte(tint.b));
        SDL_SetTextureAlphaMod(texture, ChannelByte(tint.a));
        SDL_SetTextureBlendMode(texture, cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, upright ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (backgroundPending && plainCopy) {
            covered.push_back(
                {static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)});
        } else {
            LayBackground(background, width, height);
        }
        // SDL turns clockwise on a y-down screen; our rotation is counter-clockwise.
        SDL_RenderCopyExF(renderer, texture, runtime != nullptr ? &runtimeRect : nullptr, &dst, -rotation, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        ++drawnSprites;
    }
    LayBackground(background, width, height);
}

void RenderSystem::LayBackground(Color background, int width, int height) {
    if (!backgroundPending) return;
    backgroundPending = false;
    SDL_SetRenderDrawColor(renderer, ChannelByte(background.r), ChannelByte(background.g), ChannelByte(background.b),
                           255);
    if (covered.empty()) {
        SDL_RenderClear(renderer);
        return;
    }
    // The screen cut along every edge of the covered rectangles: a cell is
    // either wholly inside one of them or wholly outside all.
    auto edges = [&](std::vector<int>& out, int size, auto start, auto length) {
        out.clear();
        out.push_back(0);
        out.push_back(size);
        for (const PixelRect& r : covered) {
            out.push_back(std::clamp(start(r), 0, size));
            out.push_back(std::clamp(start(r) + length(r), 0, size));
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    };
    edges(
        columnEdges, width, [](const PixelRect& r) { return r.x; }, [](const PixelRect& r) { return r.w; });
    edges(
        rowEdges, height, [](const PixelRect& r) { return r.y; }, [](const PixelRect& r) { return r.h; });
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);  // set, as a clear sets
    for (size_t j = 0; j + 1 < rowEdges.size(); ++j) {
        const int y = rowEdges[j];
        // Runs of uncovered cells along the row, each one rectangle.
        int runStart = -1;
        for (size_t i = 0; i + 1 < columnEdges.size(); ++i) {
            const int x = columnEdges[i];
            bool inside = std::any_of(covered.begin(), covered.end(), [&](const PixelRect& r) {
                return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
            });
            if (!inside && runStart < 0) runStart = x;
            bool last = i + 2 == columnEdges.size();
            if (runStart >= 0 && (inside || last)) {
                const int runEnd = inside ? x : columnEdges[i + 1];
                SDL_Rect gap{runStart, y, runEnd - runStart, rowEdges[j + 1] - y};
                SDL_RenderFillRect(renderer, &gap);
                runStart = -1;
            }
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, mode);
}

void RenderSystem::Place(SpriteRenderer& s, Vec2 natural, const RuntimeSprite* runtime) {
    const SceneObject& o = s.Object();
    Vec3 scale = o.Scale();
    float worldW = natural.x / s.PixelsPerUnit() * std::fabs(scale.x);
    float worldH = natural.y / s.PixelsPerUnit() * std::fabs(scale.y);
    Vec3 p = o.Position();
    float rotation = o.Rotation();
    if (runtime != nullptr) {
        // The pivot sits on the object's position: move the centre away from it.
        float angle = rotation * std::numbers::pi_v<float> / 180;
        float dx = (0.5f - runtime->pivot.x) * worldW * (scale.x < 0 ? -1.0f : 1.0f);
        float dy = (0.5f - runtime->pivot.y) * worldH * (scale.y < 0 ? -1.0f : 1.0f);
        p.x += dx * std::cos(angle) - dy * std::sin(angle);
        p.y += dx * std::sin(angle) + dy * std::cos(angle);
    }
    s.placement = {{p.x, p.y}, worldW, worldH, rotation, scale.x < 0, scale.y < 0};
    s.placedAt = runtime != nullptr ? 0 : SceneObject::TransformClock();

    // Axis-aligned world bounds of the rotated rectangle, for visibility.
    float r = rotation * std::numbers::pi_v<float> / 180;
    float c = std::fabs(std::cos(r));
    float sn = std::fabs(std::sin(r));
    float bw = worldW * c + worldH * sn;
    float bh = worldW * sn + worldH * c;
    s.bounds = {p.x - bw / 2, p.y - bh / 2, bw, bh};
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
    std::string error;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    if (!ok) error = SDL_GetError();
    ok = ok && WritePngFile(surface, path, error);
    if (!ok) Log::Error("screenshot " + path + ": " + error);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
