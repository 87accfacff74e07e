// Key presses and clicks given on the command line, played into the input at
// fixed frames, so black-box tests and rehearsals can walk through the screens
// headless as a player would: `--keys escape@30`, `--click PATH@FRAME`.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/input.h"

namespace engine {
class World;
}

class InputScript {
public:
    /// A key pressed in frame `frame` and released in the next.
    struct Key {
        engine::Input::Key key;
        long frame;
    };
    /// A tap on the middle of the UI element at `path` (an object path as
    /// --dump-ui prints it); `index` picks among elements that share the path.
    struct Click {
        std::string path;
        int index;
        long frame;
        /// 0: a tap; else the press is released this many frames later.
        long holdFrames = 0;
    };

    /// One finger: down at the first point's frame, then moved every frame
    /// along straight lines through the later points, and lifted in the frame
    /// after the last one. Positions are screen pixels from the bottom left.
    struct Touch {
        struct Point {
            long frame;
            engine::Vec2 position;
        };
        int id;
        std::vector<Point> points;  // frames strictly increasing
    };

    /// "escape", "enter", "space", "backspace", "tab", "left", "right", "up",
    /// "down"; Unknown for any other name.
    static engine::Input::Key KeyFromName(const std::string& name);
    /// Every name KeyFromName takes, for messages.
    static std::string KeyNames();

    InputScript(std::vector<Key> keys, std::vector<Click> clicks, std::vector<Touch> touches = {})
        : keys(std::move(keys)), clicks(std::move(clicks)), touches(std::move(touches)) {}
    /// Where the finger is at `frame`: on the line between the points around it.
    static engine::Vec2 TouchPosition(const Touch& touch, long frame);

    /// Before frame `frame`: queues what is due. A click whose element is not
    /// there or not active at that frame answers a message saying so; "" otherwise.
    std::string BeforeFrame(engine::World& world, long frame) const;

private:
    std::vector<Key> keys;
    std::vector<Click> clicks;
    std::vector<Touch> touches;
    /// Where each held press went down, by its index in `clicks`, for its release.
    mutable std::vector<std::pair<size_t, engine::Vec2>> heldPresses;
};
