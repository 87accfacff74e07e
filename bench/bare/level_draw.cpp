// The reference for the drawn frame of Level002: a bare SDL loop that draws
// what the game shows, frame by frame, and nothing else. The level is played
// once through the engine with its solution's taps; after each frame the
// sprites in view and the canvas's images and labels are written down as SDL
// draws of textures made beforehand (the labels laid out and rasterised once,
// as the cached textures a hand-written game would keep). The loop then
// clears the screen and replays the frames' draws in turn on the same
// software renderer, with no scene, layout or text work. Its pictures are
// held against the engine's, pixel for pixel, so the two draw the same thing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "allocations/counting_allocator.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "level_run.h"

namespace {

// Plays Level002 through the engine, flattens each finished frame into a list of SDL draws and
// replays those lists under the benchmark timer. Recorder appends sprites by sorting order and
// then the canvas items, and DrawFrame paints a list from first to last, so list order decides
// what covers what. The engine measures positions from the bottom of the screen and SDL from the
// top, so each target is turned over while recording. The draws hold bare pointers to textures of
// the run's renderer, so a Recording must not be replayed once its LevelRun is gone.
struct Draw {
    SDL_Texture* texture = nullptr;  // nullptr: a filled rectangle in the colour
    SDL_Rect source{};
    bool wholeTexture = true;
    SDL_FRect target{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_Color color{255, 255, 255, 255};
    bool clipped = false;
    SDL_Rect clip{};
};

struct Frame {
    SDL_Color background{};
    std::vector<Draw> draws;
};

SDL_Color Bytes(engine::Color c) {
    return {engine::ChannelByte(c.r), engine::ChannelByte(c.g), engine::ChannelByte(c.b), engine::ChannelByte(c.a)};
}

// Works channel by channel on fractions: 0.5 times 0.8 gives 0.4, and white at full alpha leaves
// the other colour as it was.
engine::Color Multiply(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// Writes down, after a frame of the engine, what that frame showed.
class Recorder {
public:
    explicit Recorder(bench::LevelRun& run) : run(run) {}
    ~Recorder() {
        for (auto& [key, texture] : labels) SDL_DestroyTexture(texture);
    }
    // A copy would hold the same label textures, and both destructors would destroy them.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    Frame Record() {
        Frame frame;
        engine::World& world = run.World();
        auto* camera = world.FindFirst<engine::Camera>();
        // Without a camera there is no scale or background to record, so the frame stays empty,
        // canvases included, and replays as a plain black screen.
        if (camera == nullptr) return frame;
        frame.background = Bytes(camera->BackgroundColor());
        frame.background.a = 255;
        Sprites(world, *camera, frame.draws);
        Canvases(world, frame.draws);
        return frame;
    }
    int SkippedRuntimeSprites() const { return skippedRuntime; }

private:
    void Sprites(engine::World& world, const engine::Camera& camera, std::vector<Draw>& out) {
        std::vector<engine::SpriteRenderer*> sprites = world.FindAll<engine::SpriteRenderer>();
        // Sprites with equal sorting order overlap in the order FindAll gave them. An unstable
        // sort could swap them and change the picture.
        std::stable_sort(sprites.begin(), sprites.end(),
                         [](auto* a, auto* b) { return a->SortingOrder() < b->SortingOrder(); });
        const int width = bench::SCREEN_WIDTH;
        const int height = bench::SCREEN_HEIGHT;
        const float ppu = camera.PixelsPerUnit(width, height);
        engine::TextureCache& textures = run.Render().Textures();
        for (engine::SpriteRenderer* s : sprites) {
            if (!s->IsVisible() || !s->IsActiveAndEnabled() || !s->Sprite().IsSet()) continue;
            if (s->GetRuntimeSprite() != nullptr) {
                // Counts sightings, not distinct sprites: one that stays in view for 60 recorded
                // frames adds 60. Canvas graphics with a runtime sprite go into the same total.
                ++skippedRuntime;
                continue;
            }
            auto natural = textures.NaturalSize(s->Sprite().path);
            if (!natural) continue;
            const engine::SceneObject& o = s->Object();
            const engine::Vec3 scale = o.Scale();
            // Picture pixels become world units and then screen pixels: 200 px at 100 per unit,
            // scaled by 1.5 and shown at 72 px per unit, come to 200 / 100 * 1.5 * 72 = 216. The
            // sign of the scale is dropped here and comes back below as a flip, since a target
            // needs a positive size.
            const float w = natural->x / s->PixelsPerUnit() * std::fabs(scale.x) * ppu;
            const float h = natural->y / s->PixelsPerUnit() * std::fabs(scale.y) * ppu;
            Draw d;
            d.texture = textures.Get(s->Sprite().path, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
            if (d.texture == nullptr) continue;
            const engine::Vec3 p = o.Position();
            const engine::Vec2 centre = camera.WorldToScreen({p.x, p.y}, width, height);
            // The centre is measured from the bottom edge, the target's corner from the top: on a
            // screen 720 high, a sprite 100 high centred at 500 starts at 720 - 500 - 50 = 170.
            d.target = {centre.x - w / 2, height - centre.y - h / 2, w, h};
            const float rotation = o.Rotation();
            // SDL turns clockwise for positive angles, so the engine's angle changes sign.
            d.angle = -rotation;
            // True for quarter turns, with up to 0.01 degrees over allowed for float error: 0, 90
            // and 180.005 pass, 45 does not. Such sprites are snapped to whole pixels and sampled
            // without smoothing; tilted ones keep their fractional place and are filtered.
            const bool upright = std::fmod(std::fabs(rotation), 90.0f) < 0.01f;
            d.scale = upright ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
            if (upright) {
                const float left = std::round(d.target.x);
                const float top = std::round(d.target.y);
                // Rounds the two edges and takes the size from them, so sprites that share an edge
                // still meet. With x 10.4 and width 20.3 the edges become 10 and 31, a width of
                // 21, where rounding the width alone would give 20 and leave a gap.
                d.target = {left, top, std::round(d.target.x + d.target.w) - left,
                            std::round(d.target.y + d.target.h) - top};
            }
            int flip = SDL_FLIP_NONE;
            // A flip flag and a negative scale each mirror the sprite, and together they cancel
            // out, hence the inequality rather than an or.
            if (s->FlipY() != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
            if (s->FlipX() != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
            d.flip = static_cast<SDL_RendererFlip>(flip);
            d.color = Bytes(s->GetColor());
            // Blending can be skipped only when neither the picture nor the tint lets the
            // background through; the result is then the same and the copy cheaper.
            d.blend = d.color.a == 255 && textures.IsOpaque(d.texture) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            out.push_back(d);
        }
    }

    void Canvases(engine::World& world, std::vector<Draw>& out) {
        const int width = bench::SCREEN_WIDTH;
        const int height = bench::SCREEN_HEIGHT;
        // The items are appended in the order the layout returns them, which therefore becomes
        // their paint order.
        for (const engine::UiDrawItem& item : engine::LayoutCanvases(world, width, height)) {
            engine::UiGraphic* g = item.graphic;
            if (!g->IsActiveAndEnabled()) continue;
            const engine::Rect r = item.ScreenRect();
            const engine::Rect view =
                item.IsClipped() ? item.ClipRect() : engine::Rect{0, 0, float(width), float(height)};
            // Drops items with no area and those wholly outside the view. Touching is not
            // overlapping: in a view 1280 wide, an item starting at x = 1280 is out.
            if (r.width <= 0 || r.height <= 0 || r.x >= view.x + view.width || r.x + r.width <= view.x ||
                r.y >= view.y + view.height || r.y + r.height <= view.y) {
                continue;
            }
            engine::Color tint = g->GetColor();
            // A graphic under a selectable takes on that control's current tint as well as its own
            // colour, so the tint must be worked out anew for each frame.
            if (auto* selectable = g->Object().GetComponentInParent<engine::Selectable>()) {
                tint = Multiply(tint, selectable->TintColor());
            }
            Draw d;
            d.color = Bytes(tint);
            // The item's top edge is r.y + r.height from the bottom, so its distance from the top
            // is the screen height less both.
            d.target = {r.x, height - r.y - r.height, r.width, r.height};
            if (item.IsClipped()) {
                d.clipped = true;
                // SDL clips to whole pixels, so the corner is rounded down and the size up: x 10.6
                // with width 20.2 becomes 10 and 21. The rectangle is turned over like the target.
                d.clip = {static_cast<int>(std::floor(view.x)),
                          static_cast<int>(std::floor(height - view.y - view.height)),
                          static_cast<int>(std::ceil(view.width)), static_cast<int>(std::ceil(view.height))};
            }
            // The order of the cases matters: labels go first because they are graphics too, then
            // runtime sprites, which are only counted, then pictures from files. What is left is a
            // plain coloured box, recorded without a texture unless it is fully transparent.
            if (auto* label = dynamic_cast<engine::Text*>(g)) {
                Label(*label, item, d, out);
            } else if (g->GetRuntimeSprite() != nullptr) {
                ++skippedRuntime;
            } else if (g->Sprite().IsSet()) {
                auto* image = dynamic_cast<engine::Image*>(g);
                // A sliced image without a border has no corners to preserve, so it falls through
                // and is stretched whole.
                if (image != nullptr && image->GetType() == engine::Image::Type::Sliced && !image->Border().IsZero()) {
                    Sliced(*image, item, d, out);
                    continue;
                }
                d.texture = run.Render().Textures().Get(g->Sprite().path, static_cast<int>(std::ceil(r.width)),
                                                        static_cast<int>(std::ceil(r.height)));
                if (d.texture != nullptr) out.push_back(d);
            } else if (tint.a > 0) {
                out.push_back(d);
            }
        }
    }

    void Label(engine::Text& label, const engine::UiDrawItem& item, Draw d, std::vector<Draw>& out) {
        engine::TextStyle style = engine::LabelStyle(label, item, run.World().ResolveAsset(label.FontPath()));
        engine::Color color = label.GetColor();
        // The glyphs are rasterised at full alpha, and the label's real alpha is applied when the
        // texture is drawn. A fade thus needs no new texture. A run with a colour of its own keeps
        // that colour's alpha in the picture.
        color.a = 1;
        // Text is rasterised once for each label and version, so a label that stays the same
        // across frames costs one texture, and a new version gets another.
        auto key = std::make_pair(&label, label.Version());
        auto found = labels.find(key);
        if (found == labels.end()) {
            std::vector<engine::ColoredRun> runs;
            for (const auto& textRun : label.Runs()) {
                engine::Color runColor = textRun.color.value_or(color);
                runColor.a = textRun.color ? textRun.color->a : 1;
                runs.push_back({textRun.text, runColor, textRun.bold, textRun.italic});
            }
            SDL_Texture* texture = nullptr;
            if (SDL_Surface* surface = text.Render(runs, style)) {
                texture = SDL_CreateTextureFromSurface(run.Renderer(), surface);
                SDL_FreeSurface(surface);
            }
            // A failed rendering is stored as null too, so an empty or undrawable label is not
            // tried again in each frame; the check below then drops it.
            found = labels.emplace(key, texture).first;
        }
        if (found->second == nullptr) return;
        int w = 0;
        int h = 0;
        SDL_QueryTexture(found->second, nullptr, nullptr, &w, &h);
        const engine::Rect r = item.ScreenRect();
        float x = r.x;
        // Starts from left and top alignment, with y as the picture's bottom edge measured from
        // the bottom of the screen. For a box at y 100, 40 high, and a picture 20 high, top gives
        // 120, middle 110 and bottom 100.
        float y = r.y + r.height - h;
        if (label.HorizontalAlignment() == engine::Text::Horizontal::Center) x = r.x + (r.width - w) / 2;
        if (label.HorizontalAlignment() == engine::Text::Horizontal::Right) x = r.x + r.width - w;
        if (label.VerticalAlignment() == engine::Text::Vertical::Middle) y = r.y + (r.height - h) / 2;
        if (label.VerticalAlignment() == engine::Text::Vertical::Bottom) y = r.y;
        // Must run before the target is replaced below, because here it still holds the label's
        // box and not the picture's. A clip that came from the canvas is kept as it is.
        if (label.Overflows() && !d.clipped) {
            d.clipped = true;
            d.clip = {static_cast<int>(std::floor(d.target.x)), static_cast<int>(std::floor(d.target.y)),
                      static_cast<int>(std::ceil(d.target.w)), static_cast<int>(std::ceil(d.target.h))};
        }
        d.texture = found->second;
        // The colours are already in the pixels, so the texture is drawn with white and only the
        // tint's alpha counts.
        d.color = {255, 255, 255, d.color.a};
        // The picture keeps its own size and lands on whole pixels, so its texels are not
        // resampled. On a screen 720 high, y 110 and height 20 give a top of 590.
        d.target = {std::round(x), bench::SCREEN_HEIGHT - std::round(y) - float(h), float(w), float(h)};
        out.push_back(d);
    }

    /// A nine-sliced image as its nine pieces, corners at the picture's own size.
    void Sliced(const engine::Image& image, const engine::UiDrawItem& item, Draw d, std::vector<Draw>& out) {
        engine::TextureCache& textures = run.Render().Textures();
        auto natural = textures.NaturalSize(image.Sprite().path);
        if (!natural || natural->x <= 0 || natural->y <= 0) return;
        const float scale = item.Scale();
        // Asks for the picture at the canvas's scale, with at least one pixel each way so that a
        // tiny scale never asks for an empty texture.
        d.texture = textures.Get(image.Sprite().path, std::max(1, static_cast<int>(std::lround(natural->x * scale))),
                                 std::max(1, static_cast<int>(std::lround(natural->y * scale))));
        if (d.texture == nullptr) return;
        int realW = 0;
        int realH = 0;
        SDL_QueryTexture(d.texture, nullptr, nullptr, &realW, &realH);
        const engine::Rect r = item.ScreenRect();
        const engine::ImageBorder b = image.Border();
        // Shrinks the borders when the box is too small for them: borders of 20 and 20 at scale 1
        // in a box 30 wide give 30 / 40 = 0.75, so each takes 15. A side without borders gives 1,
        // which also avoids dividing by zero.
        const float fitX = b.left + b.right > 0 ? std::min(1.0f, r.width / ((b.left + b.right) * scale)) : 1;
        const float fitY = b.top + b.bottom > 0 ? std::min(1.0f, r.height / ((b.top + b.bottom) * scale)) : 1;
        // One factor serves both directions, so the corners keep their proportions.
        const float fit = std::min(fitX, fitY);
        const float top = bench::SCREEN_HEIGHT - r.y - r.height;
        // The four cut lines across the box, rounded once and shared by the pieces on both sides,
        // so neighbours neither overlap nor leave a gap.
        const float x[4] = {std::round(r.x), std::round(r.x + b.left * scale * fit),
                            std::round(r.x + r.width - b.right * scale * fit), std::round(r.x + r.width)};
        const float y[4] = {std::round(top), std::round(top + b.top * scale * fit),
                            std::round(top + r.height - b.bottom * scale * fit), std::round(top + r.height)};
        // Borders are given in the picture's natural pixels, but the texture may have another
        // size: at 128 wide for a natural 64, the factor is 2 and a border of 16 cuts at 32.
        const float perX = realW / natural->x;
        const float perY = realH / natural->y;
        const float u[4] = {0, b.left * perX, realW - b.right * perX, float(realW)};
        const float v[4] = {0, b.top * perY, realH - b.bottom * perY, float(realH)};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                d.wholeTexture = false;
                d.source = {static_cast<int>(std::lround(u[col])), static_cast<int>(std::lround(v[row])),
                            static_cast<int>(std::lround(u[col + 1] - u[col])),
                            static_cast<int>(std::lround(v[row + 1] - v[row]))};
                d.target = {x[col], y[row], x[col + 1] - x[col], y[row + 1] - y[row]};
                // A missing border or a shrunken middle leaves pieces with no width or height,
                // which are not recorded. An image with only left and right borders therefore
                // gives at most three draws.
                if (d.source.w > 0 && d.source.h > 0 && d.target.w > 0 && d.target.h > 0) out.push_back(d);
            }
        }
    }

    bench::LevelRun& run;
    engine::TextRenderer text;
    std::map<std::pair<const engine::Text*, unsigned>, SDL_Texture*> labels;
    int skippedRuntime = 0;
};

void DrawFrame(SDL_Renderer* renderer, const Frame& frame) {
    SDL_SetRenderDrawColor(renderer, frame.background.r, frame.background.g, frame.background.b, 255);
    SDL_RenderClear(renderer);
    for (const Draw& d : frame.draws) {
        if (d.clipped) SDL_RenderSetClipRect(renderer, &d.clip);
        if (d.texture == nullptr) {
            SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
            SDL_RenderFillRectF(renderer, &d.target);
        } else {
            // Tint, alpha, blend and scale mode stay on a texture after a draw, and several draws
            // and the engine share these textures, so each draw sets its own values first.
            SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
            SDL_SetTextureAlphaMod(d.texture, d.color.a);
            SDL_SetTextureBlendMode(d.texture, d.blend);
            SDL_SetTextureScaleMode(d.texture, d.scale);
            // With no pivot given, SDL rotates about the target's centre, which matches how the
            // recorder placed the sprite.
            SDL_RenderCopyExF(renderer, d.texture, d.wholeTexture ? nullptr : &d.source, &d.target, d.angle, nullptr,
                              d.flip);
        }
        // The clip belongs to the renderer and would otherwise cut off the next draw, or the
        // engine's next frame.
        if (d.clipped) SDL_RenderSetClipRect(renderer, nullptr);
    }
}

std::vector<Uint32> ReadPixels(SDL_Renderer* renderer) {
    std::vector<Uint32> pixels(static_cast<size_t>(bench::SCREEN_WIDTH) * bench::SCREEN_HEIGHT);
    // The pitch is in bytes, four for each pixel: a row 1280 wide takes 5120.
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         bench::SCREEN_WIDTH * static_cast<int>(sizeof(Uint32)));
    return pixels;
}

/// Level002 played once with each frame written down after the engine drew
/// it (so every texture it names exists), and every second's picture held
/// against the engine's. Leaves the run at the end of play.
struct Recording {
    std::vector<Frame> frames;
    double worstDifference = 0;  // the share of the pixels unlike the engine's, in the worst frame held
    int skippedRuntime = 0;
    // Not empty when there is nothing to replay. Callers must check it first, since the replay and
    // the report both divide by the number of frames.
    std::string error;
};

Recording Record(bench::LevelRun& run) {
    Recording out;
    Recorder recorder(run);
    if (!run.Begin("Level002")) {
        out.error = "Level002 does not reach play";
        return out;
    }
    // The reference is only fair while it draws the same picture.
    while (run.Frame()) {
        out.frames.push_back(recorder.Record());
        // Compares frames 1, 61, 121 and so on; reading back and comparing every picture would
        // make the recording much slower.
        if (out.frames.size() % 60 != 1) continue;
        // The engine's picture has to be read first, because the bare drawing goes over it on the
        // same renderer.
        std::vector<Uint32> engine = ReadPixels(run.Renderer());
        DrawFrame(run.Renderer(), out.frames.back());
        std::vector<Uint32> bare = ReadPixels(run.Renderer());
        size_t differing = 0;
        // Any difference counts as a whole pixel, even one step in one channel. With 921600
        // pixels, 9216 unlike ones give a share of 0.01.
        for (size_t i = 0; i < engine.size(); ++i) differing += engine[i] != bare[i] ? 1 : 0;
        out.worstDifference =
            std::max(out.worstDifference, static_cast<double>(differing) / static_cast<double>(engine.size()));
    }
    out.skippedRuntime = recorder.SkippedRuntimeSprites();
    if (out.frames.empty()) out.error = "Level002 played no frame";
    return out;
}

void Report(benchmark::State& state, const Recording& recording) {
    size_t draws = 0;
    for (const Frame& f : recording.frames) draws += f.draws.size();
    // An average over the recorded frames, whatever the number of iterations: 3000 draws in 100
    // frames make 30.
    state.counters["draws/frame"] = static_cast<double>(draws) / static_cast<double>(recording.frames.size());
    state.counters["frames"] = static_cast<double>(recording.frames.size());
    state.counters["runtime sprites skipped"] = recording.skippedRuntime;
    state.counters["pixels unlike the engine's"] = recording.worstDifference;
}

void BM_Level002BareLoop(benchmark::State& state) {
    bench::LevelRun run(true);
    const Recording recording = Record(run);
    if (!recording.error.empty()) {
        state.SkipWithError(recording.error.c_str());
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        DrawFrame(run.Renderer(), recording.frames[next]);
        // Starts over after the last frame, so the loop may run longer than the recording.
        next = (next + 1) % recording.frames.size();
    }
    Report(state, recording);
}
// The count is fixed because frames differ in cost along the level, so the average depends on
// which of them are covered.
BENCHMARK(BM_Level002BareLoop)->Iterations(bench::LEVEL002_DRAWN_FRAMES)->Unit(benchmark::kMicrosecond);

/// The engine's drawn frame and the bare loop's drawing of the same frame,
/// one after the other, timed apart: on a busy machine a change of load hits
/// both alike, so their ratio holds better than that of two separate runs.
/// The iteration's time is the two together; the counters part them.
void BM_Level002DrawnAgainstBareLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    bench::LevelRun run(true);
    const Recording recording = Record(run);
    if (!recording.error.empty()) {
        state.SkipWithError(recording.error.c_str());
        return;
    }
    // Recording left the level at its end, so it is started again, and the engine's first timed
    // frame meets the first recorded one.
    run.Begin("Level002");
    Clock::duration engine{};
    Clock::duration bare{};
    long allocations = 0;
    size_t next = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        counting_allocator::Start();
        run.Frame();
        // Stopped before the bare drawing, so the count covers the engine's frame alone.
        const long n = counting_allocator::Stop();
        const Clock::time_point drawn = Clock::now();
        // The index wraps in case this play lasts longer than the recorded one.
        DrawFrame(run.Renderer(), recording.frames[next % recording.frames.size()]);
        bare += Clock::now() - drawn;
        engine += drawn - start;
        ++next;
        if (run.State() != GameState::Playing) {
            // The frame that ends play is counted in the time, not in the allocations.
            state.PauseTiming();
            // The restart falls outside the library's timing, and outside both sums, which were
            // closed above. The index goes back to 0 with it, or the two sides would draw
            // different moments of the level.
            run.Begin("Level002");
            next = 0;
            state.ResumeTiming();
        } else {
            allocations += n;
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double engineUs = std::chrono::duration<double, std::micro>(engine).count() / iterations;
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / iterations;
    state.counters["engine_us"] = engineUs;
    state.counters["bare_us"] = bareUs;
    // At 300 us for the engine and 200 us for the bare loop this is 1.5: the engine takes half as
    // long again.
    state.counters["ratio"] = engineUs / bareUs;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / iterations;
    Report(state, recording);
}
BENCHMARK(BM_Level002DrawnAgainstBareLoop)->Iterations(bench::LEVEL002_DRAWN_FRAMES)->Unit(benchmark::kMicrosecond);

}  // namespace
