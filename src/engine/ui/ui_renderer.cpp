// Drawing canvases.
#include "engine/ui/ui_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"

namespace engine {

namespace {

// Draws the laid-out UI items with SDL, in the order the layout gives them. Draw runs as the
// render system's UI pass: it skips what is hidden or outside its view, sets the clip, works out
// the tint, then draws a label, a runtime sprite, a file sprite or a plain rectangle. Labels
// become textures kept in `labels`; an entry does not free its texture itself, so the code that
// replaces or removes one destroys the texture first. Item rectangles have y going up and SDL has
// it going down, so they are flipped before drawing. FitLabels measures with the same LabelStyle
// but needs no renderer.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// A rectangle with its origin at the bottom left to SDL's top-left pixels.
SDL_FRect ToSdl(Rect r, int screenHeight) { return {r.x, screenHeight - r.y - r.height, r.width, r.height}; }

}  // namespace

// In the body `render` is the reference parameter, which hides the member pointer of the same
// name.
UiRenderer::UiRenderer(RenderSystem& render, World& world) : render(&render), world(&world) {
    // Both callbacks capture `this`, so the object must stay at one address and detach them before
    // it goes.
    render.SetUiPass([this](World& w, SDL_Renderer* r) { Draw(w, r); });
    // An SDL texture works only with the renderer that made it, so cached labels are of no use to
    // a new one.
    render.SetRendererChanged([this] { DropLabels(); });
}

UiRenderer::~UiRenderer() {
    // Detached before the labels go, so that neither callback can reach a destroyed object.
    render->SetUiPass(nullptr);
    render->SetRendererChanged(nullptr);
    DropLabels();
}

void UiRenderer::DropLabels() {
    for (auto& l : labels) {
        if (l.texture != nullptr) SDL_DestroyTexture(l.texture);
    }
    // The entries go along with their textures, so the next Draw finds none and renders each label
    // it shows again.
    labels.clear();
}

// Converts canvas units to whole screen pixels. With font size 24, no authored minimum and scale
// 1.5, `size` is 36 and `minSize` is 21 (24 * 0.6 gives 14, times 1.5). Sizes are kept at 1 or
// more, however small the scale.
TextStyle LabelStyle(const Text& label, const UiDrawItem& item, const std::string& fontFile) {
    Rect r = item.ScreenRect();
    TextStyle style;
    style.fontFile = fontFile;
    style.size = std::max(1, static_cast<int>(std::lround(label.FontSize() * item.Scale())));
    style.minSize = std::max(1, static_cast<int>(std::lround(label.EffectiveMinFontSize() * item.Scale())));
    // 0 stands for no wrapping, so a wrapped label in a box narrower than a pixel gets 1 instead.
    style.wrapWidth = label.Wrap() ? std::max(1, static_cast<int>(r.width)) : 0;
    style.boxWidth = std::max(1, static_cast<int>(r.width));
    style.boxHeight = std::max(1, static_cast<int>(r.height));
    auto h = label.HorizontalAlignment();
    style.align = h == Text::Horizontal::Left     ? TextStyle::Align::Left
                  : h == Text::Horizontal::Center ? TextStyle::Align::Center
                                                  : TextStyle::Align::Right;
    return style;
}

// Runs without a colour of their own take the label's colour at full alpha; a run with its own
// colour keeps that colour's alpha in the texture.
std::vector<ColoredRun> UiRenderer::LabelRuns(const engine::Text& label) const {
    Color color = label.GetColor();
    color.a = 1;  // alpha is applied when drawing, so a fade does not re-render
    std::vector<ColoredRun> runs;
    for (const auto& run : label.Runs()) {
        Color runColor = run.color.value_or(color);
        runColor.a = run.color ? run.color->a : 1;
        runs.push_back({run.text, runColor, run.bold, run.italic});
    }
    return runs;
}

// Looks the label up by address and adds an entry on first sight. The returned pointer points into
// `labels`, so it holds only until the next call adds an entry or the list is cleaned up.
UiRenderer::CachedLabel* UiRenderer::Label(engine::Text& label, SDL_Renderer* renderer, TextStyle& style) {
    auto it = std::find_if(labels.begin(), labels.end(), [&](const CachedLabel& c) { return c.label.Get() == &label; });
    if (it == labels.end()) {
        // `made` is false here, so the new entry fails the test below and is rendered at once.
        labels.push_back({&label, 0, 0, 0, 0, 0, {}, nullptr, 0, 0, false});
        it = labels.end() - 1;
    }
    CachedLabel& c = *it;
    Color color = label.GetColor();
    // Matches LabelRuns: alpha is left out of the comparison, so a label fading from 1 to 0 keeps
    // its texture. The rest of the colour is compared because Version() does not count it.
    color.a = 1;
    // A label that drew nothing (empty text, no font) is remembered as such too.
    if (c.made && c.version == label.Version() && c.fontPixels == style.size && c.wrapWidth == style.wrapWidth &&
        c.boxWidth == style.boxWidth && c.boxHeight == style.boxHeight && c.color == color) {
        return &c;
    }
    // Must come before the assignment below, which overwrites the only pointer to the old texture.
    if (c.texture != nullptr) SDL_DestroyTexture(c.texture);
    // Found only now: a kept label costs no path lookup and no string a frame.
    style.fontFile = world->ResolveAsset(label.FontPath());
    c = {&label, label.Version(), style.size, style.wrapWidth, style.boxWidth, style.boxHeight, color, nullptr, 0, 0,
         true};
    TextFit fit;
    SDL_Surface* surface = text.Render(LabelRuns(label), style, &fit);
    // Stored on the label because a cache hit returns before this point; Draw reads Overflows() on
    // later frames too.
    label.SetOverflows(fit.cut);
    label.SetShownFontPixels(fit.size);
    if (surface != nullptr) {
        c.texture = SDL_CreateTextureFromSurface(renderer, surface);
        c.width = surface->w;
        c.height = surface->h;
        // The texture holds its own copy of the pixels, so the surface is freed whether or not
        // creating the texture worked.
        SDL_FreeSurface(surface);
        if (c.texture != nullptr) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        ++texturesMade;
    }
    return &c;
}

// Works on a fresh layout for the given size and leaves the renderer's label cache alone. Labels
// that are inactive or have an empty rectangle are skipped and keep the results of an earlier
// pass.
void FitLabels(World& world, TextRenderer& text, int screenWidth, int screenHeight) {
    for (const UiDrawItem& item : LayoutCanvases(world, screenWidth, screenHeight)) {
        auto* label = dynamic_cast<engine::Text*>(item.graphic);
        if (label == nullptr || !label->IsActiveAndEnabled()) continue;
        Rect r = item.ScreenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        Color white{1, 1, 1, 1};
        std::vector<ColoredRun> runs;
        for (const auto& run : label->Runs()) runs.push_back({run.text, white, run.bold, run.italic});
        TextFit fit = text.Fit(runs, LabelStyle(*label, item, world.ResolveAsset(label->FontPath())));
        label->SetOverflows(fit.cut);
        label->SetShownFontPixels(fit.size);
    }
}

// Cuts the sprite into a 3 by 3 grid along its borders: corners keep their proportions while the
// edges and the middle stretch to fill `r`. Nothing is drawn if the natural size is unknown or the
// texture can't be had.
void UiRenderer::DrawSliced(const Image& image, Color tint, Rect r, float scale, SDL_Renderer* renderer,
                            int screenHeight) {
    auto natural = render->Textures().NaturalSize(image.Sprite().path);
    if (!natural || natural->x <= 0 || natural->y <= 0) return;
    // The picture at its own size on this canvas, so the corners are drawn 1:1.
    int tw = std::max(1, static_cast<int>(std::lround(natural->x * scale)));
    int th = std::max(1, static_cast<int>(std::lround(natural->y * scale)));
    SDL_Texture* t = render->Textures().Get(image.Sprite().path, tw, th);
    if (t == nullptr) return;
    int realW = 0;
    int realH = 0;
    // Source pieces are cut by the texture's real size, which need not be the size asked for. If
    // the sprite is 32 wide and the texture 64, the factor is 2 and a border of 8 covers 16
    // texture pixels.
    SDL_QueryTexture(t, nullptr, nullptr, &realW, &realH);
    float texPerUnitX = realW / natural->x;
    float texPerUnitY = realH / natural->y;

    // Corners keep their size on the screen unless the rectangle is too small
    // for both, then they shrink together.
    ImageBorder b = image.Border();
    // Borders of 10 and 10 at scale 2 need 40 pixels; in a rectangle 30 wide this gives 0.75. A
    // zero border sum would divide by zero, so it counts as fitting.
    float fitX = b.left + b.right > 0 ? std::min(1.0f, r.width / ((b.left + b.right) * scale)) : 1;
    float fitY = b.top + b.bottom > 0 ? std::min(1.0f, r.height / ((b.top + b.bottom) * scale)) : 1;
    // One factor for both axes, so a corner squeezed in one direction is not distorted.
    float fit = std::min(fitX, fitY);
    // Edges on whole pixels: pieces that meet at a fraction of a pixel leave a
    // seam (or a doubled line) where the renderer rounds each one on its own.
    auto px = [](float v) { return std::round(v); };
    // Four edges bound three columns. In the example above with r.x = 100 and fit 0.75 they are
    // 100, 115, 115 and 130: the corners meet and the middle column is empty.
    const float dstX[4] = {px(r.x), px(r.x + b.left * scale * fit), px(r.x + r.width - b.right * scale * fit),
                           px(r.x + r.width)};
    // Screen rows from the top, as SDL counts them.
    float top = screenHeight - r.y - r.height;
    const float dstY[4] = {px(top), px(top + b.top * scale * fit), px(top + r.height - b.bottom * scale * fit),
                           px(top + r.height)};
    // Same order as the destination edges, so one index picks a source piece and the place it goes
    // to.
    const float srcX[4] = {0, b.left * texPerUnitX, realW - b.right * texPerUnitX, float(realW)};
    const float srcY[4] = {0, b.top * texPerUnitY, realH - b.bottom * texPerUnitY, float(realH)};

    // Colour and alpha mod stay on a texture until set again, so they are set before each use and
    // not assumed to be neutral.
    SDL_SetTextureColorMod(t, ChannelByte(tint.r), ChannelByte(tint.g), ChannelByte(tint.b));
    SDL_SetTextureAlphaMod(t, ChannelByte(tint.a));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src{static_cast<int>(std::lround(srcX[col])), static_cast<int>(std::lround(srcY[row])),
                         static_cast<int>(std::lround(srcX[col + 1] - srcX[col])),
                         static_cast<int>(std::lround(srcY[row + 1] - srcY[row]))};
            SDL_FRect dst{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            // A side without a border, or a middle squeezed to nothing, leaves an empty piece.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopyF(renderer, t, &src, &dst);
        }
    }
}

void UiRenderer::Draw(World& world, SDL_Renderer* renderer) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    // Laid out for the renderer's output size in pixels, so item rectangles can be used as pixels
    // below.
    const std::vector<UiDrawItem>& items = layout.Layout(world, width, height);

    for (const UiDrawItem& item : items) {
        UiGraphic* g = item.graphic;
        if (!g->IsActiveAndEnabled()) continue;
        Rect r = item.ScreenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        // Rows scrolled out of their view, and anything off the screen, cost nothing.
        Rect visible = item.IsClipped() ? item.ClipRect() : Rect{0, 0, float(width), float(height)};
        // Both rectangles still have y going up here. Touching edges count as outside: on a screen
        // 800 wide, an item starting at x = 800 is skipped.
        if (r.x >= visible.x + visible.width || r.x + r.width <= visible.x || r.y >= visible.y + visible.height ||
            r.y + r.height <= visible.y) {
            continue;
        }
        if (item.IsClipped()) {
            Rect clip = item.ClipRect();
            SDL_Rect sdlClip{static_cast<int>(std::floor(clip.x)),
                             static_cast<int>(std::floor(height - clip.y - clip.height)),
                             static_cast<int>(std::ceil(clip.width)), static_cast<int>(std::ceil(clip.height))};
            SDL_RenderSetClipRect(renderer, &sdlClip);
        }
        Color tint = g->GetColor();
        if (auto* selectable = g->Object().GetComponentInParent<Selectable>()) {
            // Channels multiply, so a grey of 0.5 under a control with pressed colour 0.78 becomes
            // 0.39, and a disabled alpha of 0.5 halves the opacity.
            tint = Multiply(tint, selectable->TintColor());
        }
        // With a screen 600 high, a rectangle at y = 100 and 50 high starts at row 450 from the
        // top.
        SDL_FRect dst = ToSdl(r, height);

        if (auto* label = dynamic_cast<engine::Text*>(g)) {
            TextStyle style = LabelStyle(*label, item, "");
            CachedLabel* c = Label(*label, renderer, style);
            if (c != nullptr && c->texture != nullptr) {
                float x = r.x;
                // Still measured upwards: this is the bottom edge of a texture whose top meets the
                // top of the box. The cases below replace it for the other alignments.
                float y = r.y + r.height - c->height;  // top
                auto h = label->HorizontalAlignment();
                auto v = label->VerticalAlignment();
                // A texture 60 wide in a box 100 wide at x = 20 starts at 40.
                if (h == Text::Horizontal::Center) x = r.x + (r.width - c->width) / 2;
                if (h == Text::Horizontal::Right) x = r.x + r.width - c->width;
                if (v == Text::Vertical::Middle) y = r.y + (r.height - c->height) / 2;
                if (v == Text::Vertical::Bottom) y = r.y;
                // Whole-pixel position and the texture's own size, so glyphs are copied 1:1 and
                // not blurred by resampling.
                SDL_FRect textDst = ToSdl({std::round(x), std::round(y), float(c->width), float(c->height)}, height);
                // The colours are already in the texture's pixels, so only the alpha is applied
                // here.
                SDL_SetTextureAlphaMod(c->texture, ChannelByte(tint.a));
                // A text cut to its box is drawn inside it only; one that fits
                // may still reach past it by a mark above or a tail below.
                bool clip = label->Overflows() && !item.IsClipped();
                if (clip) {
                    SDL_Rect box{static_cast<int>(std::floor(dst.x)), static_cast<int>(std::floor(dst.y)),
                                 static_cast<int>(std::ceil(dst.w)), static_cast<int>(std::ceil(dst.h))};
                    SDL_RenderSetClipRect(renderer, &box);
                }
                SDL_RenderCopyF(renderer, c->texture, nullptr, &textDst);
                if (clip) SDL_RenderSetClipRect(renderer, nullptr);
            }
        } else if (const RuntimeSprite* runtime = g->GetRuntimeSprite()) {
            if (SDL_Texture* t = render->Textures().GetRuntime(runtime->texture)) {
                // A runtime sprite may be just a part of its texture, so its own rectangle selects
                // the source.
                SDL_Rect src{static_cast<int>(runtime->rect.x), static_cast<int>(runtime->rect.y),
                             static_cast<int>(runtime->rect.width), static_cast<int>(runtime->rect.height)};
                SDL_SetTextureColorMod(t, ChannelByte(tint.r), ChannelByte(tint.g), ChannelByte(tint.b));
                SDL_SetTextureAlphaMod(t, ChannelByte(tint.a));
                SDL_RenderCopyF(renderer, t, &src, &dst);
            }
        } else if (g->Sprite().IsSet()) {
            auto* image = dynamic_cast<Image*>(g);
            // A sliced image with no border has nothing to keep unstretched and is drawn whole
            // like a simple one.
            if (image != nullptr && image->GetType() == Image::Type::Sliced && !image->Border().IsZero()) {
                DrawSliced(*image, tint, r, item.Scale(), renderer, height);
            } else if (SDL_Texture* t = render->Textures().Get(g->Sprite().path, static_cast<int>(std::ceil(r.width)),
                                                               static_cast<int>(std::ceil(r.height)))) {
                SDL_SetTextureColorMod(t, ChannelByte(tint.r), ChannelByte(tint.g), ChannelByte(tint.b));
                SDL_SetTextureAlphaMod(t, ChannelByte(tint.a));
                SDL_RenderCopyF(renderer, t, nullptr, &dst);
            }
        } else if (tint.a > 0) {
            // No text and no sprite: the graphic is a flat rectangle in its tint, and a fully
            // transparent one is not drawn.
            SDL_SetRenderDrawColor(renderer, ChannelByte(tint.r), ChannelByte(tint.g), ChannelByte(tint.b),
                                   ChannelByte(tint.a));
            SDL_RenderFillRectF(renderer, &dst);
        }
        // The clip is renderer state and would otherwise carry over to the next item.
        if (item.IsClipped()) SDL_RenderSetClipRect(renderer, nullptr);
    }

    // Labels that are gone give their textures back.
    std::erase_if(labels, [](CachedLabel& c) {
        if (c.label) return false;
        if (c.texture != nullptr) SDL_DestroyTexture(c.texture);
        return true;
    });
}

}  // namespace engine
