// A picture of a whole level for the level documents: the level drawn by the
// game's own renderer with a camera that covers all of it, and over it the
// player's path, the pirates' paths, the cannons' ranges and sectors and the
// solver's route with its taps. draw_levels makes one for every level.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

class LevelPlayer;
struct LevelSolution;

namespace engine {
class World;
}

class LevelPicture {
public:
    struct Circle {
        engine::Vec2 centre;
        float radius = 0;
    };
    /// What must fit into a picture of a level, in world units.
    struct Shapes {
        std::vector<engine::Vec2> points;
        std::vector<Circle> circles;
    };
    /// What the header says about the run drawn.
    struct Result {
        std::string tutorial;
        int seconds3Stars = 0;
        bool routeDrawn = false;
        int width = 0;
        int height = 0;
    };

    static constexpr int DEFAULT_WIDTH = 1600;
    /// World units of sea around the level.
    static constexpr float MARGIN = 1.0f;
    /// Pixels of the title band at the top of a picture.
    static constexpr int HEADER_PIXELS = 84;

    /// The smallest rectangle that holds every point and circle, widened by
    /// `margin` on every side. Empty shapes give an empty rectangle at the origin.
    static engine::Rect CoverRect(const Shapes& shapes, float margin);
    /// The shapes of the level loaded in `world`: the waypoints of every path,
    /// the camera's markers, the cannons with their range circles, and the
    /// scenery's sprites (the sea's tiles, drawn at the sea's sorting order
    /// or below, may be cut off).
    static Shapes LevelShapes(engine::World& world);

    /// Keeps a reference to `player`, which plays the levels and must outlive this.
    explicit LevelPicture(LevelPlayer& player) : player(player) {}

    /// Loads `scene`, replays the solution's taps when there is one, and writes
    /// the picture, `width` pixels wide, to `pngPath`. Returns the error, or nothing.
    std::optional<std::string> Draw(const std::string& scene, const LevelSolution* solution, const std::string& pngPath,
                                    int width, Result* result = nullptr);

private:
    LevelPlayer& player;
};
