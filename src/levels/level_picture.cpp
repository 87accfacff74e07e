/*
 * Turns a level into a PNG with its paths, cannon zones and solver's route painted on top. Draw
 * plays the solution first, because a replay leaves the world at the end of the run, and then
 * loads the scene again to picture it at its start. The loaded world and the route give the
 * shapes, their covering rectangle sets the picture's scale, height and camera, and the renderer
 * draws the world once. Canvas then paints over that image in order, so later marks hide earlier
 * ones: cannons, paths, route, arrows, taps, title and legend. The screenshot comes last, and only
 * a full success fills the caller's result.
 */
#include "levels/level_picture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "game/angles.h"
#include "game/cannon.h"
#include "game/corsavo_app.h"
#include "game/editor_path.h"
#include "game/level_controller.h"
#include "game/move_on_path.h"
#include "game/player_wrapper.h"
#include "game/star_info.h"
#include "levels/level_play.h"
#include "levels/level_solutions.h"

namespace {

using engine::Vec2;

// The sea's tiles lie at this sorting order; they run past the level's edges.
constexpr int SEA_SORTING_ORDER = -10;
// Name of the child object under the level controller whose own children are the camera's markers;
// LevelShapes adds nothing for them when no child has this name.
constexpr const char* MARKERS = "PointsToShowOnStartup";
constexpr const char* TITLE_FONT = "fonts/LuckiestGuy_400Regular.ttf";
constexpr const char* TEXT_FONT = "fonts/OpenSans-Bold.ttf";
// Route points per second of play: one a frame.
constexpr int ROUTE_EVERY_FRAMES = 1;

// One style for every picture.
constexpr SDL_Color PLAYER_PATH{255, 255, 255, 230};
constexpr SDL_Color ROUTE{255, 176, 32, 255};
constexpr SDL_Color TAP{230, 40, 150, 255};
// An alpha of 48 out of 255 lets about four fifths of the level show through the range disc.
constexpr SDL_Color RANGE_FILL{255, 60, 40, 48};
constexpr SDL_Color RANGE_EDGE{230, 50, 40, 210};
constexpr SDL_Color SECTOR_FILL{255, 215, 0, 80};
constexpr SDL_Color SECTOR_EDGE{255, 215, 0, 220};
constexpr SDL_Color OUTLINE{20, 30, 40, 230};
constexpr SDL_Color HEADER{12, 36, 58, 215};
constexpr SDL_Color TEXT{255, 255, 255, 255};
constexpr SDL_Color SUBTEXT{200, 225, 240, 255};
// These widths are in pixels for a picture 1600 wide; Draw multiplies them by its scale factor.
constexpr float PATH_WIDTH = 8;
constexpr float PIRATE_PATH_WIDTH = 5;
constexpr float ROUTE_WIDTH = 3;
// A cannon that never turns still gets a wedge this wide, in degrees, so it shows.
constexpr float NARROWEST_SECTOR = 5;

// The colour's own alpha is ignored, so a path whose editor colour is transparent still shows at
// the given alpha.
SDL_Color FromColor(engine::Color c, uint8_t alpha = 230) {
    return {engine::ChannelByte(c.r), engine::ChannelByte(c.g), engine::ChannelByte(c.b), alpha};
}

// Draws in screen pixels (y down) over what the renderer drew.
class Canvas {
public:
    // Owns neither the renderer nor the camera; both must outlive the canvas. Width and height
    // must be those of the render target, since every conversion from world to pixels uses them.
    Canvas(SDL_Renderer* renderer, const engine::Camera& camera, int width, int height)
        : renderer(renderer), camera(camera), width(width), height(height) {}

    // The camera's screen y grows upwards while SDL's grows downwards, hence the flip: in a
    // picture 900 high, a camera y of 100 becomes 800.
    SDL_FPoint At(Vec2 world) const {
        Vec2 s = camera.WorldToScreen(world, width, height);
        return {s.x, height - s.y};
    }
    float Pixels(float worldLength) const { return worldLength * camera.PixelsPerUnit(width, height); }

    // Takes a plain list in which each three vertices in a row form one triangle, without an index
    // buffer or a texture.
    void Triangles(const std::vector<SDL_Vertex>& v) {
        if (!v.empty()) SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    }
    void Line(SDL_FPoint a, SDL_FPoint b, float lineWidth, SDL_Color c) {
        float dx = b.x - a.x, dy = b.y - a.y;
        float length = std::hypot(dx, dy);
        // A line this short has no usable direction, and dividing by its length would give
        // infinite or undefined corners.
        if (length < 1e-3f) return;
        // Half the width along the line's normal, added on one side and taken off on the other. A
        // line from (0, 0) to (10, 0) of width 8 gets corners at y = 4 and y = -4.
        float nx = -dy / length * lineWidth / 2, ny = dx / length * lineWidth / 2;
        SDL_FPoint p[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
        Triangles({V(p[0], c), V(p[1], c), V(p[2], c), V(p[0], c), V(p[2], c), V(p[3], c)});
    }
    /// A polyline with round joints, so thick bends have no notches.
    void Polyline(const std::vector<SDL_FPoint>& points, float lineWidth, SDL_Color c) {
        for (size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], lineWidth, c);
        // Only the inner points get a joint; the two ends stay flat.
        for (size_t i = 1; i + 1 < points.size(); ++i) Disc(points[i], lineWidth / 2, c);
    }
    void Disc(SDL_FPoint centre, float radius, SDL_Color c) { Wedge(centre, radius, 0, 360, c); }
    /// `from` and `to` are world headings in degrees, counter-clockwise from +x.
    void Wedge(SDL_FPoint centre, float radius, float from, float to, SDL_Color c) {
        // Slices span at most 4 degrees, with at least 8 of them: a full disc gets 90, a 60 degree
        // sector 15, and a 5 degree sector 8.
        int steps = std::max(8, static_cast<int>(std::ceil((to - from) / 4)));
        std::vector<SDL_Vertex> v;
        for (int i = 0; i < steps; ++i) {
            v.push_back(V(centre, c));
            v.push_back(V(Polar(centre, radius, from + (to - from) * i / steps), c));
            v.push_back(V(Polar(centre, radius, from + (to - from) * (i + 1) / steps), c));
        }
        Triangles(v);
    }
    // The band is centred on `radius`, half its width inside and half outside, so its outer edge
    // lies lineWidth / 2 beyond the given radius.
    void Ring(SDL_FPoint centre, float radius, float lineWidth, SDL_Color c) {
        constexpr int STEPS = 96;
        std::vector<SDL_Vertex> v;
        for (int i = 0; i < STEPS; ++i) {
            float a = 360.0f * i / STEPS, b = 360.0f * (i + 1) / STEPS;
            SDL_FPoint o0 = Polar(centre, radius + lineWidth / 2, a), o1 = Polar(centre, radius + lineWidth / 2, b);
            SDL_FPoint i0 = Polar(centre, radius - lineWidth / 2, a), i1 = Polar(centre, radius - lineWidth / 2, b);
            // The two triangles of one band segment, which share the diagonal from o0 to i1.
            for (SDL_FPoint p : {o0, o1, i1, o0, i1, i0}) v.push_back(V(p, c));
        }
        Triangles(v);
    }
    /// An arrow head at `tip` pointing along the screen direction (dx, dy).
    void Arrow(SDL_FPoint tip, float dx, float dy, float size, SDL_Color c) {
        float length = std::hypot(dx, dy);
        if (length < 1e-3f) return;
        float ux = dx / length, uy = dy / length;
        SDL_FPoint back{tip.x - ux * size, tip.y - uy * size};
        // The base lies `size` behind the tip and reaches 0.6 * size to either side, so a head of
        // size 16 is 19.2 pixels wide.
        SDL_FPoint left{back.x - uy * size * 0.6f, back.y + ux * size * 0.6f};
        SDL_FPoint right{back.x + uy * size * 0.6f, back.y - ux * size * 0.6f};
        Triangles({V(tip, c), V(left, c), V(right, c)});
    }
    void Fill(SDL_FRect rect, SDL_Color c) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &rect);
    }
    /// Draws text with its top left at (x, y); returns its width in pixels.
    int Text(engine::TextRenderer& text, const std::string& s, const std::string& font, int size, SDL_Color c, float x,
             float y) {
        engine::Color color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
        engine::TextStyle style;
        style.fontFile = font;
        style.size = size;
        // The surface belongs to this method from here on. Its width is copied before it is freed,
        // and the texture lives only for the one copy to the target.
        SDL_Surface* surface = text.Render({{s, color}}, style);
        if (surface == nullptr) return 0;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FRect dst{x, y, static_cast<float>(surface->w), static_cast<float>(surface->h)};
        int w = surface->w;
        SDL_FreeSurface(surface);
        if (texture == nullptr) return 0;
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
        SDL_DestroyTexture(texture);
        return w;
    }

private:
    // The texture coordinates stay zero because Triangles draws without a texture.
    static SDL_Vertex V(SDL_FPoint p, SDL_Color c) { return {p, c, {0, 0}}; }
    static SDL_FPoint Polar(SDL_FPoint centre, float radius, float degrees) {
        float r = degrees * std::numbers::pi_v<float> / 180;
        // y down on the screen: a counter-clockwise world heading turns the other way.
        return {centre.x + radius * std::cos(r), centre.y - radius * std::sin(r)};
    }

    SDL_Renderer* renderer;
    const engine::Camera& camera;
    int width;
    int height;
};

/// The world radius of the cannon's range: its trigger circle, scaled as physics scales it.
float RangeRadius(const Cannon& cannon) {
    // The first trigger circle counts and solid circles are passed over; a cannon without a
    // trigger circle gets radius 0. The larger side of the scale wins: a radius of 2 at scale
    // (1.5, -2) gives 4.
    for (const engine::CircleCollider2D* c : cannon.Object().GetComponents<engine::CircleCollider2D>()) {
        if (!c->IsTrigger()) continue;
        engine::Vec3 scale = cannon.Object().Scale();
        return c->Radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
    }
    return 0;
}

// Maps a heading to the turn of at most half a circle that it stands for, so 345 becomes -15 and
// 180 stays 180. Sector needs the sign to tell the barrels on one side from those on the other.
float Signed180(float degrees) {
    float d = angles::Normalize360(degrees);
    return d > 180 ? d - 360 : d;
}

/// The headings its bullets may fly at, from `from` to `to` degrees: the
/// sweep or aim around its centre, widened by the side barrels of a triple.
std::pair<float, float> Sector(const Cannon& cannon) {
    bool inverted = cannon.IsInverted();
    float centre = 0;
    // Only a cannon that turns by itself takes its centre from the scene, from its shooter or,
    // without one, from the cannon object. The others are centred on heading 0, or 180 when
    // inverted.
    if (cannon.Behavior == Cannon::CannonBehavior::AutomaticRotation) {
        const engine::SceneObject* shooter = cannon.Shooter();
        centre = shooter != nullptr ? shooter->Rotation() : cannon.Object().Rotation();
    }
    if (inverted) centre += 180;
    // A negative angle range counts as none, which keeps `from` at or below `to`.
    float half = std::max(0.0f, cannon.AngleRange) / 2;
    // Both start at 0, so side barrels can only widen the sector. With a centre of 90, a range of
    // 60 and barrels at 345 and 15 degrees, the sector runs from 45 to 135.
    float low = 0, high = 0;
    if (cannon.HoleCount == Cannon::HoleCountType::Triple) {
        for (const auto& muzzle : cannon.FireAnimatorTriple) {
            if (const engine::Animator* m = muzzle.Get()) {
                float offset = Signed180(m->Object().Rotation());
                low = std::min(low, offset);
                high = std::max(high, offset);
            }
        }
    }
    return {centre - half + low, centre + half + high};
}

// Dividing by 1000.0 keeps the fraction: 12340 gives "12.34 s".
std::string Seconds(int milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", milliseconds / 1000.0);
    return text;
}

// Accepts just "Level" and three digits: "Level004" gives 4, while "Level4" and "Start" give -1.
// After the digit check std::stoi can neither throw nor overflow.
int LevelIndex(const std::string& scene) {
    if (scene.size() != 8 || !scene.starts_with("Level")) return -1;
    for (size_t i = 5; i < 8; ++i) {
        // The cast matters because std::isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(scene[i]))) return -1;
    }
    return std::stoi(scene.substr(5));
}

}  // namespace

// The result's x and y are its lowest corner. A point at (0, 0) and a circle of radius 2 at (4, 1)
// span x 0 to 6 and y -1 to 3; a margin of 1 makes that {-1, -2, 8, 6}.
engine::Rect LevelPicture::CoverRect(const Shapes& shapes, float margin) {
    constexpr float BIG = std::numeric_limits<float>::max();
    // The bounds start inside out, so the first shape sets all four, and minX stays above maxX
    // only when there was no shape.
    float minX = BIG, minY = BIG, maxX = -BIG, maxY = -BIG;
    auto widen = [&](float x0, float y0, float x1, float y1) {
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
    };
    for (Vec2 p : shapes.points) widen(p.x, p.y, p.x, p.y);
    for (const Circle& c : shapes.circles) {
        float r = std::fabs(c.radius);
        widen(c.centre.x - r, c.centre.y - r, c.centre.x + r, c.centre.y + r);
    }
    if (minX > maxX) return {};
    return {minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin};
}

// Only reads the world, so the scene must be loaded already. Waypoint references that lead to no
// object are skipped.
LevelPicture::Shapes LevelPicture::LevelShapes(engine::World& world) {
    Shapes shapes;
    for (EditorPath* path : world.FindAll<EditorPath>()) {
        for (const auto& waypoint : path->PathObjs()) {
            if (engine::SceneObject* w = waypoint.Get()) shapes.points.push_back(w->Position().XY());
        }
    }
    if (LevelController* level = world.FindFirst<LevelController>()) {
        if (engine::SceneObject* markers = level->Object().FindChild(MARKERS)) {
            for (size_t i = 0; i < markers->ChildCount(); ++i)
                shapes.points.push_back(markers->Child(i).Position().XY());
        }
    }
    for (Cannon* cannon : world.FindAll<Cannon>()) {
        shapes.circles.push_back({cannon->Object().Position().XY(), RangeRadius(*cannon)});
    }
    engine::RenderSystem* render = world.FindSystem<engine::RenderSystem>();
    for (engine::SpriteRenderer* sprite : world.FindAll<engine::SpriteRenderer>()) {
        // Sea tiles must stay out, or their overhang would stretch the picture far beyond the
        // level.
        if (sprite->SortingOrder() <= SEA_SORTING_ORDER || !sprite->Sprite().IsSet()) continue;
        // As the renderer sizes it; without a renderer only the sprite's centre counts.
        Vec2 size{0, 0};
        if (render != nullptr) {
            if (auto natural = render->Textures().NaturalSize(sprite->Sprite().path)) {
                engine::Vec3 scale = sprite->Object().Scale();
                // Pixels become world units here: 200 x 100 pixels at 100 per unit and scale 1 are
                // 2 x 1 units. A mirrored sprite has a negative scale, hence fabs.
                size = {natural->x / sprite->PixelsPerUnit() * std::fabs(scale.x),
                        natural->y / sprite->PixelsPerUnit() * std::fabs(scale.y)};
            }
        }
        // The circle around the sprite holds it at any rotation.
        shapes.circles.push_back({sprite->Object().Position().XY(), size.Length() / 2});
    }
    return shapes;
}

// Each error return before the end leaves `*result` untouched and writes no picture.
std::optional<std::string> LevelPicture::Draw(const std::string& scene, const LevelSolution* solution,
                                              const std::string& pngPath, int width, Result* result) {
    Result out;
    LevelRun run;
    if (solution != nullptr) {
        LevelPlayer::Options options;
        // Leaves ten seconds beyond the recorded time, so a replay that runs a little slower can
        // still finish: 150000 ms gives a limit of 160 s, and short solutions get 120 s.
        options.maxSeconds = std::max(120.0, solution->milliseconds / 1000.0 + 10);
        options.routeEveryFrames = ROUTE_EVERY_FRAMES;
        run = player.Play(scene, solution->taps, options);
        // A mismatch is only logged. The picture is still drawn, with the route and figures of
        // this replay and not those of the solutions file.
        if (run.end != GameState::LevelClear || run.milliseconds != solution->milliseconds) {
            engine::Log::Warning(scene + ": the solution's taps replay to " + GameStateName(run.end) + " in " +
                                 std::to_string(run.milliseconds) + " ms, the solutions file says " +
                                 std::to_string(solution->milliseconds) + " ms");
        }
        out.routeDrawn = !run.route.empty();
    }
    // Loads the scene afresh after the replay. World objects are looked up only after this, since
    // pointers taken earlier would belong to the scene that was replaced.
    if (auto error = player.Enter(scene)) return error;
    engine::World& world = player.World();
    LevelController* level = world.FindFirst<LevelController>();
    engine::Camera* camera = world.FindFirst<engine::Camera>();
    if (level == nullptr || camera == nullptr) return scene + ": not a level (no LevelController or no camera)";
    for (const auto& [value, name] : engine::EnumNames<TutorialController::TutorialType>::Values) {
        if (value == level->TutorialType()) out.tutorial = name;
    }
    int index = LevelIndex(scene);
    int seconds2Stars = 0;
    // Other scenes keep seconds3Stars at 0, which leaves the three-star time out of the header.
    if (index >= 0 && index < CorsavoApp::NUM_LEVELS) StarInfo::GetLevelTimes(index, seconds2Stars, out.seconds3Stars);

    Shapes shapes = LevelShapes(world);
    // The route widens the cover too, so a boat that strays from its path stays in the picture.
    for (Vec2 p : run.route) shapes.points.push_back(p);
    engine::Rect cover = CoverRect(shapes, MARGIN);
    if (cover.width <= 0 || cover.height <= 0) return scene + ": nothing to draw";
    // One scale serves both directions. A cover of 40 x 22.5 units at 1600 pixels gives 40 pixels
    // per unit and a height of 900 + 84 = 984 pixels, which is 24.6 units.
    float ppu = width / cover.width;
    int height = static_cast<int>(std::lround(cover.height * ppu)) + HEADER_PIXELS;
    float worldHeight = height / ppu;

    std::string error;
    // Declared before the render system and the canvas, which use its renderer, so it is destroyed
    // after them.
    auto screen = engine::OffscreenScreen::Create(width, height, error);
    if (screen == nullptr)
        return "cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " picture: " + error;
    SDL_Renderer* renderer = screen->Renderer();
    engine::RenderSystem render(renderer, world);
    engine::Vec3 at = camera->Object().Position();
    // The view's bottom edge sits on the cover's bottom edge, so the extra height for the header
    // lies above the level and the title band hides none of it. The camera keeps its z.
    camera->Object().SetPosition({cover.x + cover.width / 2, cover.y + worldHeight / 2, at.z});
    camera->SetOrthographicSize(worldHeight / 2);
    // Only the world: the level's overlays (top bar, tutorial) would cover it.
    render.Render(world);

    Canvas canvas(renderer, *camera, width, height);
    // A width of 1600 gives 1, 800 or less gives 0.5, and 3200 or more gives 2.
    float scale = std::clamp(width / 1600.0f, 0.5f, 2.0f);  // line widths follow the picture's size

    for (Cannon* cannon : world.FindAll<Cannon>()) {
        SDL_FPoint centre = canvas.At(cannon->Object().Position().XY());
        float radius = canvas.Pixels(RangeRadius(*cannon));
        canvas.Disc(centre, radius, RANGE_FILL);
        canvas.Ring(centre, radius, 2.5f * scale, RANGE_EDGE);
        auto [from, to] = Sector(*cannon);
        // Widened evenly around its middle: a sector from 90 to 90 becomes 87.5 to 92.5.
        if (to - from < NARROWEST_SECTOR) {
            float mid = (from + to) / 2;
            from = mid - NARROWEST_SECTOR / 2;
            to = mid + NARROWEST_SECTOR / 2;
        }
        canvas.Wedge(centre, radius, from, to, SECTOR_FILL);
        for (float edge : {from, to}) {
            float r = edge * std::numbers::pi_v<float> / 180;
            canvas.Line(centre, {centre.x + radius * std::cos(r), centre.y - radius * std::sin(r)}, 2 * scale,
                        SECTOR_EDGE);
        }
    }

    PlayerWrapper* boat = level->PlayerWrapperScript();
    // Stays null when there is no boat or it follows no path; every path is then drawn in the
    // pirates' style.
    const EditorPath* playerPath =
        boat != nullptr && boat->PathFollower() ? boat->PathFollower()->PathToFollow() : nullptr;
    // The direction marks go on last, over the route that runs along the paths.
    std::vector<std::pair<SDL_FPoint, SDL_FPoint>> arrows;
    for (EditorPath* path : world.FindAll<EditorPath>()) {
        bool mine = path == playerPath;
        SDL_Color colour = mine ? PLAYER_PATH : FromColor(path->RayColor());
        float lineWidth = (mine ? PATH_WIDTH : PIRATE_PATH_WIDTH) * scale;
        std::vector<SDL_FPoint> points;
        for (const auto& waypoint : path->PathObjs()) {
            if (engine::SceneObject* w = waypoint.Get()) points.push_back(canvas.At(w->Position().XY()));
        }
        // A cyclic pirate sails from its last waypoint back to its first.
        bool cyclic = false;
        for (MoveOnPath* follower : world.FindAll<MoveOnPath>())
            cyclic = cyclic || (follower->PathToFollow() == path && follower->Cyclic);
        // With only two waypoints the way back would cover the same line, so the path is closed
        // only from three on.
        if (cyclic && points.size() > 2) points.push_back(points.front());
        // Drawn first and 3 * scale wider, so 1.5 * scale of dark edge shows on each side of the
        // coloured line.
        canvas.Polyline(points, lineWidth + 3 * scale, OUTLINE);
        canvas.Polyline(points, lineWidth, colour);
        for (size_t i = 1; i < points.size(); ++i) arrows.push_back({points[i - 1], points[i]});
        for (SDL_FPoint p : points) {
            canvas.Disc(p, 6.5f * scale, OUTLINE);
            canvas.Disc(p, 4.5f * scale, colour);
        }
    }

    if (!run.route.empty()) {
        std::vector<SDL_FPoint> route;
        for (Vec2 p : run.route) route.push_back(canvas.At(p));
        canvas.Polyline(route, ROUTE_WIDTH * scale, ROUTE);
    }
    for (auto [a, b] : arrows) {
        float length = std::hypot(b.x - a.x, b.y - a.y);
        // The check also keeps the division by `length` below away from zero, as the limit is
        // never under 20 pixels.
        if (length < 40 * scale) continue;  // no room between the waypoints' dots
        // The tip lies half an arrow's length past the middle, which centres the head on the leg:
        // on a leg from x = 0 to 100 at scale 1 it reaches from 42 to 58.
        SDL_FPoint tip{(a.x + b.x) / 2 + (b.x - a.x) / length * 8 * scale,
                       (a.y + b.y) / 2 + (b.y - a.y) / length * 8 * scale};
        canvas.Arrow(tip, b.x - a.x, b.y - a.y, 16 * scale, OUTLINE);
    }

    engine::TextRenderer text;
    std::string textFont = world.ResolveAsset(TEXT_FONT);
    if (solution != nullptr && !run.route.empty()) {
        // The route has a point a frame of play; a tap lands in the frame its second is reached.
        for (size_t i = 0; i < solution->taps.size(); ++i) {
            // A tap at 0.5 s falls on frame 30 and one at 0.51 s on frame 31. The small
            // subtraction keeps a product that rounding left just above a whole frame from moving
            // to the next one.
            size_t frame = static_cast<size_t>(std::ceil(solution->taps[i] * 60 / ROUTE_EVERY_FRAMES - 1e-6));
            // A tap later than the end of the run is marked at the route's last point.
            SDL_FPoint p = canvas.At(run.route[std::min(frame, run.route.size() - 1)]);
            canvas.Disc(p, 11 * scale, OUTLINE);
            canvas.Disc(p, 9 * scale, TAP);
            std::string label = std::to_string(i + 1);
            int size = static_cast<int>(15 * scale);
            canvas.Text(text, label, textFont, size, TEXT, p.x + 10 * scale, p.y - 28 * scale);
        }
    }

    // The title band and the legend.
    canvas.Fill({0, 0, static_cast<float>(width), static_cast<float>(HEADER_PIXELS)}, HEADER);
    // Scene numbers count from 0 and titles from 1, so "Level004" is shown as "Level 5".
    std::string title = index >= 0 ? "Level " + std::to_string(index + 1) : scene;
    // A solution whose replay did not clear the level adds neither text, and the title stays the
    // bare level name.
    if (solution != nullptr && run.end == GameState::LevelClear) {
        title += " \xE2\x80\x94 " + std::to_string(run.stars) + (run.stars == 1 ? " star in " : " stars in ") +
                 Seconds(run.milliseconds);
    } else if (solution == nullptr) {
        title += " \xE2\x80\x94 no solution yet";
    }
    canvas.Text(text, title, world.ResolveAsset(TITLE_FONT), 38, TEXT, 20, 10);
    std::string detail = scene;
    if (out.seconds3Stars > 0) detail += "  \xC2\xB7  3 stars within " + std::to_string(out.seconds3Stars + 1) + " s";
    if (solution != nullptr) detail += "  \xC2\xB7  " + std::to_string(solution->taps.size()) + " taps";
    if (!out.tutorial.empty() && out.tutorial != "None") detail += "  \xC2\xB7  tutorial " + out.tutorial;
    canvas.Text(text, detail, textFont, 17, SUBTEXT, 22, 54);

    // One legend entry; `disc` picks a dot over a short line as its sample.
    struct Key {
        const char* label;
        SDL_Color colour;
        bool disc;
        bool shown;
    };
    bool route = !run.route.empty();
    bool cannons = !world.FindAll<Cannon>().empty();
    bool pirates = false;
    for (EditorPath* path : world.FindAll<EditorPath>()) pirates = pirates || path != playerPath;
    // The legend explains only what the picture shows.
    std::vector<Key> keys{
        {"player's path", PLAYER_PATH, false, true}, {"pirate's path", {0, 255, 0, 230}, false, pirates},
        {"solver's route", ROUTE, false, route},     {"tap", TAP, true, route},
        {"cannon range", RANGE_EDGE, true, cannons}, {"cannon sector", SECTOR_EDGE, true, cannons}};
    // The remaining keys close up in their order, so four of them fill the first row and put one
    // in the second.
    std::erase_if(keys, [](const Key& k) { return !k.shown; });
    float rowY[2] = {16, 48};
    // Right-aligned in two rows of (up to) three.
    for (int row = 1; row >= 0; --row) {
        // The cursor moves left from 20 pixels inside the right edge, which is why the slots are
        // taken from last to first.
        float cursor = width - 20.0f;
        for (int k = 2; k >= 0; --k) {
            size_t slot = static_cast<size_t>(row) * 3 + static_cast<size_t>(k);
            // Missing slots take no room, so a row with fewer keys still ends at the right edge.
            if (slot >= keys.size()) continue;
            const Key& key = keys[slot];
            // Measured before drawing, because a right-aligned label needs its width to find its
            // left end.
            std::pair<int, int> size = text.Measure({{key.label, {}}}, {textFont, 16});
            cursor -= size.first;
            canvas.Text(text, key.label, textFont, 16, SUBTEXT, cursor, rowY[row]);
            cursor -= 30;
            // The sample sits in the 30 pixels left of the label: a line covers 1 to 23 of them,
            // which leaves a gap of 7.
            SDL_FPoint mid{cursor + 12, rowY[row] + size.second / 2.0f};
            if (key.disc) {
                canvas.Disc(mid, 7, key.colour);
            } else {
                canvas.Line({mid.x - 11, mid.y}, {mid.x + 11, mid.y}, 4, key.colour);
            }
            cursor -= 18;
        }
    }

    // Reads back the render target, so all painting must be done by now.
    if (!render.SaveScreenshot(pngPath)) return pngPath + ": cannot write the picture";
    out.width = width;
    out.height = height;
    if (result != nullptr) *result = out;
    return std::nullopt;
}
