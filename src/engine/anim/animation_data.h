// A parsed animation controller file (assets/animations/NAME.json): its states
// with their sprite frames, property tracks and end events, and the transitions
// between them. Animators share one parse per file; nothing here changes after
// the parse.
//
//   {"initial": "Idle",
//    "states": {"Idle": {},
//               "Exploding": {"length": 0.4, "loop": false, "event": "OnExplosionFinished",
//                             "frames": [{"time": 0, "sprite": {"asset": "art/explosion_1.svg"}}, ...],
//                             "tracks": {"alpha": [[0, 1], [0.4, 0]], "scale": [[0, 1], [0.4, [2, 1]]],
//                                        "offset": [[0, [0, 0]], [0.4, [0, 10]]]}}},
//    "transitions": [{"from": "Idle", "trigger": "Explode", "to": "Exploding"},
//                    {"from": "Exploding", "onEnd": true, "to": "Dead"}]}
//
// Every state field is optional; `length` defaults to 0, so an empty state ends
// at once. Key and frame times lie in [0, length] and increase. "any" as `from`
// stands for every state, for triggers only: a looping state never ends, so an
// onEnd transition needs a named state that does not loop.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset_refs.h"
#include "engine/core/math.h"

namespace engine {

class World;

class AnimationData {
public:
    /// A linear keyframe track. Alpha keeps its value in x; a uniform scale is
    /// stored as x == y.
    struct Track {
        struct Key {
            float time = 0;
            Vec2 value;
        };
        std::vector<Key> keys;  // never empty once parsed

        /// Holds the first and last values outside the keys' times.
        Vec2 Sample(float time) const;
    };

    struct Frame {
        float time = 0;
        AssetRef sprite;
    };

    struct State {
        std::string name;
        float length = 0;
        bool loop = false;
        std::vector<Frame> frames;
        std::optional<Track> alpha;
        std::optional<Track> scale;
        std::optional<Track> offset;
        /// Operation called on the animator's object at the end of each pass; "" for none.
        std::string event;

        /// Index of the frame showing at `time`, or -1 before the first one.
        int FrameAt(float time) const;
    };

    struct Transition {
        static constexpr int ANY = -1;
        int from = ANY;  // a state index, or ANY
        int to = 0;
        std::string trigger;  // "" for an onEnd transition
        bool onEnd = false;
    };

    /// Parses a controller document; `file` names it in messages. Sprite paths
    /// are checked against the world's asset folders. Throws DataError.
    static AnimationData FromJson(World& world, const nlohmann::json& data, const std::string& file);

    /// The controller at `relativePath` below the asset folders, parsed once
    /// and shared while anyone holds it. Main thread only. Throws DataError.
    static std::shared_ptr<const AnimationData> Load(World& world, const std::string& relativePath);

    const std::string& File() const { return file; }
    int InitialState() const { return initial; }
    const std::vector<State>& States() const { return states; }
    const std::vector<Transition>& Transitions() const { return transitions; }
    /// Index of the named state, or -1.
    int FindState(std::string_view name) const;
    /// Whether some transition waits for this trigger.
    bool UsesTrigger(std::string_view trigger) const;

private:
    std::string file;
    int initial = 0;
    std::vector<State> states;
    std::vector<Transition> transitions;
};

}  // namespace engine
