// Parsing and sharing of animation controller files.
#include "engine/anim/animation_data.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/load_context.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Accepted only as the "from" of a transition, where it becomes Transition::ANY; FromJson refuses
// it as the name of a state.
const char* const ANY_STATE = "any";
// Frame times meet accumulated frame deltas; without slack a frame authored at
// 0.1 could show one frame late.
constexpr float TIME_SLACK = 1e-5f;

// Stream formatting keeps messages short: 0.1 prints as 0.1, where std::to_string would give
// 0.100000.
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string KeyList(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

// Turns a misspelled field into a load error that lists the valid names, instead of letting it be
// ignored. Missing fields pass; each caller tests for those it requires.
void CheckKeys(const Json& data, std::initializer_list<const char*> known, const char* what, LoadContext& ctx,
               const std::string& ptr) {
    for (const auto& item : data.items()) {
        const std::string& key = item.key();
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
            std::vector<std::string> names(known.begin(), known.end());
            throw ctx.Error(ptr + "/" + PointerSegment(key),
                            "unknown field \"" + key + "\" of " + what + " (its fields: " + KeyList(names) + ")");
        }
    }
}

/// A time inside the state that comes after `previous` (the time of the key or frame before).
float ReadTime(const Json& v, float length, const float* previous, LoadContext& ctx, const std::string& ptr) {
    float time = 0;
    FieldCodec<float>::Read(v, time, ctx, ptr);
    if (time < 0) throw ctx.Error(ptr, "a time is not negative, found " + Number(time));
    // The end itself is allowed: in a state of length 1 a key at 1 passes and one at 1.2 fails. In
    // a state of length 0 only time 0 is possible.
    if (time > length) {
        throw ctx.Error(ptr, Number(time) + " is past the state's length " + Number(length));
    }
    // Equal times are refused as well. Track::Sample divides by the gap between neighbouring keys
    // and, like State::FrameAt, relies on ascending order.
    if (previous != nullptr && time <= *previous) {
        throw ctx.Error(ptr, "times must increase, but " + Number(time) + " follows " + Number(*previous));
    }
    return time;
}

// All three kinds are stored as the same Vec2 track; the kind decides which JSON forms a value may
// take and which member of the state receives the track.
enum class TrackKind { Alpha, Scale, Offset };

Vec2 ReadTrackValue(TrackKind kind, const Json& v, LoadContext& ctx, const std::string& ptr) {
    Vec2 out;
    switch (kind) {
        // Only x carries the alpha; y keeps its default.
        case TrackKind::Alpha: FieldCodec<float>::Read(v, out.x, ctx, ptr); break;
        case TrackKind::Scale:
            if (v.is_number()) {
                // A single number scales both axes alike, so 2 means the same as [2, 2].
                out.x = out.y = v.get<float>();
            } else if (v.is_array()) {
                FieldCodec<Vec2>::Read(v, out, ctx, ptr);
            } else {
                throw ctx.Error(ptr, Expected("a number or [x, y]", v));
            }
            break;
        case TrackKind::Offset: FieldCodec<Vec2>::Read(v, out, ctx, ptr); break;
    }
    return out;
}

AnimationData::Track ReadTrack(TrackKind kind, const Json& v, float length, LoadContext& ctx, const std::string& ptr) {
    if (!v.is_array()) throw ctx.Error(ptr, Expected("an array of [time, value] keys", v));
    // Track::Sample reads the first or last key without checking that there is one, so an empty
    // track must not get past this point.
    if (v.empty()) throw ctx.Error(ptr, "a track needs at least one key");
    AnimationData::Track track;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string keyPtr = ptr + "/" + std::to_string(i);
        const Json& key = v[i];
        if (!key.is_array() || key.size() != 2) throw ctx.Error(keyPtr, Expected("[time, value]", key));
        // Points into track.keys, which the push_back below may reallocate, so it is taken afresh
        // on every pass and used only before the push.
        const float* previous = track.keys.empty() ? nullptr : &track.keys.back().time;
        float time = ReadTime(key[0], length, previous, ctx, keyPtr + "/0");
        track.keys.push_back({time, ReadTrackValue(kind, key[1], ctx, keyPtr + "/1")});
    }
    return track;
}

// Unlike a track, an empty array is accepted here; State::FrameAt then answers -1.
std::vector<AnimationData::Frame> ReadFrames(const Json& v, float length, LoadContext& ctx, const std::string& ptr) {
    if (!v.is_array()) throw ctx.Error(ptr, Expected("an array of frames", v));
    std::vector<AnimationData::Frame> frames;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string framePtr = ptr + "/" + std::to_string(i);
        const Json& f = v[i];
        if (!f.is_object()) throw ctx.Error(framePtr, Expected("an object", f));
        CheckKeys(f, {"time", "sprite"}, "a frame", ctx, framePtr);
        if (!f.contains("time")) throw ctx.Error(framePtr, "a frame needs a \"time\"");
        if (!f.contains("sprite")) throw ctx.Error(framePtr, "a frame needs a \"sprite\"");
        AnimationData::Frame frame;
        const float* previous = frames.empty() ? nullptr : &frames.back().time;
        frame.time = ReadTime(f.at("time"), length, previous, ctx, framePtr + "/time");
        FieldCodec<AssetRef>::Read(f.at("sprite"), frame.sprite, ctx, framePtr + "/sprite");
        // A null reference parses without error, so it is refused here; every frame that is
        // returned therefore has its sprite set.
        if (!frame.sprite.IsSet()) throw ctx.Error(framePtr + "/sprite", "a frame needs a sprite, found null");
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Reads the length before everything else, because the loop flag and the times of all frames and
// tracks are checked against it.
AnimationData::State ReadState(const std::string& name, const Json& v, LoadContext& ctx, const std::string& ptr) {
    if (!v.is_object()) throw ctx.Error(ptr, Expected("an object", v));
    CheckKeys(v, {"event", "frames", "length", "loop", "tracks"}, "a state", ctx, ptr);
    AnimationData::State state;
    state.name = name;
    if (v.contains("length")) {
        FieldCodec<float>::Read(v.at("length"), state.length, ctx, ptr + "/length");
        if (state.length < 0) {
            throw ctx.Error(ptr + "/length", "a length is not negative, found " + Number(state.length));
        }
    }
    if (v.contains("loop")) {
        FieldCodec<bool>::Read(v.at("loop"), state.loop, ctx, ptr + "/loop");
        // A loop of zero length would have no span to repeat.
        if (state.loop && state.length <= 0) throw ctx.Error(ptr + "/loop", "a looping state needs a length above 0");
    }
    if (v.contains("frames")) state.frames = ReadFrames(v.at("frames"), state.length, ctx, ptr + "/frames");
    if (v.contains("tracks")) {
        const Json& tracks = v.at("tracks");
        std::string tracksPtr = ptr + "/tracks";
        if (!tracks.is_object()) throw ctx.Error(tracksPtr, Expected("an object of tracks", tracks));
        CheckKeys(tracks, {"alpha", "scale", "offset"}, "the tracks", ctx, tracksPtr);
        const std::pair<const char*, TrackKind> kinds[] = {
            {"alpha", TrackKind::Alpha}, {"scale", TrackKind::Scale}, {"offset", TrackKind::Offset}};
        for (const auto& [key, kind] : kinds) {
            // A track that is not given leaves its member without keys, and such a track must not
            // be sampled.
            if (!tracks.contains(key)) continue;
            auto track = ReadTrack(kind, tracks.at(key), state.length, ctx, tracksPtr + "/" + key);
            (kind == TrackKind::Alpha   ? state.alpha
             : kind == TrackKind::Scale ? state.scale
                                        : state.offset) = std::move(track);
        }
    }
    if (v.contains("event")) {
        FieldCodec<std::string>::Read(v.at("event"), state.event, ctx, ptr + "/event");
        // With empty names refused, an empty event in a loaded state can only mean that none was
        // given.
        if (state.event.empty()) throw ctx.Error(ptr + "/event", "an event names an operation, found an empty string");
    }
    return state;
}

}  // namespace

// Interpolates linearly between the keys around the time and holds the end values outside them.
// With keys 0 at 0 s and 1 at 0.5 s, time 0.2 gives f = 0.2 / 0.5 = 0.4 and the value 0.4. The
// track must have at least one key.
Vec2 AnimationData::Track::Sample(float time) const {
    // Finds the first key strictly later than the time, so at exactly a key's time that key
    // becomes a, f is 0 and its own value comes back.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const Key& a = *(next - 1);
    const Key& b = *next;
    float f = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

// Returns the last frame whose time has come, or -1 before the first frame or without frames. The
// loop stops at the first later frame, which depends on ascending times. With frames at 0 and 0.1,
// time 0.099995 already gives frame 1, since the slack lifts it to 0.100005.
int AnimationData::State::FrameAt(float time) const {
    int index = -1;
    for (size_t i = 0; i < frames.size() && frames[i].time <= time + TIME_SLACK; ++i) index = static_cast<int>(i);
    return index;
}

int AnimationData::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool AnimationData::UsesTrigger(std::string_view trigger) const {
    // An onEnd transition has no trigger name, so leaving those out keeps a query for an empty
    // name from matching them.
    return std::any_of(transitions.begin(), transitions.end(),
                       [&](const Transition& t) { return !t.onEnd && t.trigger == trigger; });
}

// Reads all states first, then resolves the initial state and the transitions to indices into that
// list, so the order of the fields in the file does not matter. The first problem throws, which
// means a caller gets a fully checked controller or none. The states must not be reordered
// afterwards, because the indices would then point at the wrong ones.
AnimationData AnimationData::FromJson(World& world, const nlohmann::json& data, const std::string& file) {
    LoadContext ctx(world, file);
    if (!data.is_object()) {
        throw ctx.Error("", "a controller file holds an object, found " + JsonKindName(data));
    }
    CheckKeys(data, {"initial", "states", "transitions"}, "a controller", ctx, "");
    AnimationData out;
    out.file = file;

    if (!data.contains("states")) throw ctx.Error("", "a controller needs \"states\"");
    const Json& states = data.at("states");
    if (!states.is_object()) throw ctx.Error("/states", Expected("an object of states", states));
    if (states.empty()) throw ctx.Error("/states", "a controller needs at least one state");
    std::vector<std::string> names;
    // The JSON library's default object type iterates its keys in sorted order, so indices follow
    // the names, not the file: "walk" written before "idle" still gives idle 0 and walk 1.
    for (const auto& [name, value] : states.items()) {
        std::string ptr = "/states/" + PointerSegment(name);
        if (name.empty()) throw ctx.Error(ptr, "a state needs a name");
        if (name == ANY_STATE) {
            throw ctx.Error(ptr, "\"any\" stands for every state in transitions and cannot name one");
        }
        out.states.push_back(ReadState(name, value, ctx, ptr));
        names.push_back(name);
    }
    // Resolves a name to its index, or throws with the list of known states. Only "from" may be
    // the wildcard; the initial state and a transition's target have to be one particular state.
    auto stateIndex = [&](const Json& v, const std::string& ptr, bool allowAny) {
        std::string name;
        FieldCodec<std::string>::Read(v, name, ctx, ptr);
        if (allowAny && name == ANY_STATE) return Transition::ANY;
        int index = out.FindState(name);
        if (index < 0) throw ctx.Error(ptr, "no state \"" + name + "\" (states: " + KeyList(names) + ")");
        return index;
    };

    if (!data.contains("initial")) throw ctx.Error("", "a controller needs an \"initial\" state");
    out.initial = stateIndex(data.at("initial"), "/initial", false);

    if (data.contains("transitions")) {
        const Json& transitions = data.at("transitions");
        if (!transitions.is_array()) throw ctx.Error("/transitions", Expected("an array of transitions", transitions));
        for (size_t i = 0; i < transitions.size(); ++i) {
            std::string ptr = "/transitions/" + std::to_string(i);
            const Json& t = transitions[i];
            if (!t.is_object()) throw ctx.Error(ptr, Expected("an object", t));
            CheckKeys(t, {"from", "to", "trigger", "onEnd"}, "a transition", ctx, ptr);
            if (!t.contains("from")) throw ctx.Error(ptr, "a transition needs a \"from\"");
            if (!t.contains("to")) throw ctx.Error(ptr, "a transition needs a \"to\"");
            Transition transition;
            transition.from = stateIndex(t.at("from"), ptr + "/from", true);
            transition.to = stateIndex(t.at("to"), ptr + "/to", false);
            if (t.contains("onEnd")) FieldCodec<bool>::Read(t.at("onEnd"), transition.onEnd, ctx, ptr + "/onEnd");
            bool hasTrigger = t.contains("trigger");
            // Equality catches both mistakes in one test: a trigger together with "onEnd": true,
            // and neither of them. A trigger beside "onEnd": false is accepted.
            if (hasTrigger == transition.onEnd) {
                throw ctx.Error(ptr, hasTrigger ? "a transition has a \"trigger\" or \"onEnd\": true, not both"
                                                : "a transition needs a \"trigger\" or \"onEnd\": true");
            }
            if (hasTrigger) {
                FieldCodec<std::string>::Read(t.at("trigger"), transition.trigger, ctx, ptr + "/trigger");
                if (transition.trigger.empty()) throw ctx.Error(ptr + "/trigger", "a trigger name is not empty");
            } else if (transition.from == Transition::ANY) {
                // The wildcard has no entry in states, so it has to be ruled out before the loop
                // test that follows uses from as an index.
                throw ctx.Error(ptr + "/from", "an onEnd transition needs a named state");
            } else if (out.states[transition.from].loop) {
                throw ctx.Error(ptr + "/from",
                                "state \"" + out.states[transition.from].name + "\" loops and never ends");
            } else {
                // The end of a state can lead to only one place, so a second onEnd transition from
                // it is refused. Comparing with the earlier ones is enough, as each was checked
                // when it was added. Triggered transitions get no such test and keep their file
                // order.
                for (const Transition& other : out.transitions) {
                    if (other.onEnd && other.from == transition.from) {
                        throw ctx.Error(ptr + "/from", "state \"" + out.states[transition.from].name +
                                                           "\" already has an onEnd transition");
                    }
                }
            }
            out.transitions.push_back(std::move(transition));
        }
    }
    return out;
}

std::shared_ptr<const AnimationData> AnimationData::Load(World& world, const std::string& relativePath) {
    // Keyed by the full path, so worlds with different asset folders never
    // share; kept for the process, so an effect spawned again and again is read
    // once, and read again only when its file changed.
    struct Entry {
        std::filesystem::file_time_type written;
        std::shared_ptr<const AnimationData> data;
    };
    static std::map<std::string, Entry, std::less<>> cache;
    std::string full = world.ResolveAsset(relativePath);
    if (full.empty()) throw DataError(relativePath, "", "no such file below the asset folders");
    std::error_code ec;
    // Taken before the file is read: if the file changes in between, the remembered time is the
    // older one and the next call reads it again. With the error code this call does not throw,
    // and a failure merely rules out the cached entry.
    auto written = std::filesystem::last_write_time(full, ec);
    if (auto it = cache.find(full); it != cache.end() && !ec && it->second.written == written) return it->second.data;
    Json document = SceneLoader::ReadJsonFile(full, relativePath);
    // Parsing finishes before the cache is touched, so a file with errors throws, leaves any
    // earlier entry as it was and is tried again on the next call.
    auto parsed = std::make_shared<const AnimationData>(FromJson(world, document, relativePath));
    // Replacing an entry does not disturb users of the previous data, whose shared pointers keep
    // it alive; only later calls receive the new version.
    cache[full] = {written, parsed};
    return parsed;
}

}  // namespace engine
