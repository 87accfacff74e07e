/*
 * Turns a JSON object of levels into LevelSolution values and stops at the first value that does
 * not fit. Read loads the document and hands it to FromJson, which walks the levels and fetches
 * their values through one Reader. The JSON pointer of the current place is built up alongside the
 * walk, so that the DataError can say where the trouble is. Optional groups that are absent leave
 * the defaults of LevelSolution standing, and nothing is returned unless the whole document
 * passes.
 */
#include "levels/level_solutions.h"

#include <nlohmann/json.hpp>

#include "engine/core/data_error.h"
#include "engine/core/scene_loader.h"

namespace {

using Json = nlohmann::json;

class Reader {
public:
    explicit Reader(const std::string& file) : file(file) {}

    // The result refers into the document itself, so it is good only while that document lives. A
    // missing key is reported at the object that lacks it; the other readers report a bad value at
    // the object's pointer plus the key.
    const Json& Member(const Json& object, const std::string& key, const std::string& ptr) const {
        auto it = object.find(key);
        if (it == object.end()) throw engine::DataError(file, ptr, "missing \"" + key + "\"");
        return *it;
    }
    double Rate(const Json& object, const std::string& key, const std::string& ptr) const {
        const Json& v = Member(object, key, ptr);
        // Both ends are allowed, and a whole 0 or 1 counts as a number. A -1 for "not known" is
        // refused: the file says that by leaving the key out.
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) {
            throw engine::DataError(file, ptr + "/" + key, "expected a share from 0 to 1, found " + v.dump());
        }
        return v.get<double>();
    }
    const Json& Object(const Json& object, const std::string& key, const std::string& ptr) const {
        const Json& v = Member(object, key, ptr);
        if (!v.is_object()) {
            throw engine::DataError(file, ptr + "/" + key, "expected an object, found " + engine::JsonKindName(v));
        }
        return v;
    }
    int Int(const Json& object, const std::string& key, const std::string& ptr) const {
        const Json& v = Member(object, key, ptr);
        // A number written with a fraction is refused even when its value is whole: 18900 passes,
        // 18900.0 does not.
        if (!v.is_number_integer()) {
            throw engine::DataError(file, ptr + "/" + key, "expected a whole number, found " + engine::JsonKindName(v));
        }
        return v.get<int>();
    }
    std::vector<double> Times(const Json& object, const std::string& key, const std::string& ptr) const {
        const Json& v = Member(object, key, ptr);
        std::string at = ptr + "/" + key;
        if (!v.is_array())
            throw engine::DataError(file, at, "expected a list of seconds, found " + engine::JsonKindName(v));
        std::vector<double> out;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string item = at + "/" + std::to_string(i);
            if (!v[i].is_number()) {
                throw engine::DataError(file, item, "expected seconds, found " + engine::JsonKindName(v[i]));
            }
            double t = v[i].get<double>();
            // Only a step back is refused, so equal neighbours pass: [0.5, 0.5, 1.2] is read,
            // while [0.5, 0.4] fails at item 1. The empty check keeps back() from being called
            // before the first time is stored.
            if (t < 0 || (!out.empty() && t < out.back())) {
                throw engine::DataError(file, item,
                                        "taps are seconds of 0 or more in increasing order, found " + v[i].dump());
            }
            out.push_back(t);
        }
        return out;
    }

private:
    std::string file;
};

}  // namespace

std::map<std::string, LevelSolution> LevelSolutions::Read(const std::string& path, const std::string& file) {
    return FromJson(engine::SceneLoader::ReadJsonFile(path, file), file);
}

std::map<std::string, LevelSolution> LevelSolutions::FromJson(const Json& data, const std::string& file) {
    if (!data.is_object())
        throw engine::DataError(file, "", "expected an object of levels, found " + engine::JsonKindName(data));
    Reader r(file);
    std::map<std::string, LevelSolution> out;
    for (const auto& [name, level] : data.items()) {
        std::string ptr = "/" + engine::PointerSegment(name);
        if (!level.is_object())
            throw engine::DataError(file, ptr, "expected an object, found " + engine::JsonKindName(level));
        LevelSolution s;
        s.taps = r.Times(level, "taps", ptr);
        s.milliseconds = r.Int(level, "milliseconds", ptr);
        s.stars = r.Int(level, "stars", ptr);
        s.fewestTaps3Stars = r.Int(level, "fewestTaps3Stars", ptr);
        s.fewestTapsRun = r.Times(level, "fewestTapsRun", ptr);
        const Json& untapped = r.Member(level, "untapped", ptr);
        // Values inside the group are reported under its own pointer, as in
        // /Level004/untapped/milliseconds.
        std::string uptr = ptr + "/untapped";
        if (!untapped.is_object()) {
            throw engine::DataError(file, uptr, "expected an object, found " + engine::JsonKindName(untapped));
        }
        const Json& end = r.Member(untapped, "end", uptr);
        if (!end.is_string()) {
            throw engine::DataError(file, uptr + "/end", "expected a state name, found " + engine::JsonKindName(end));
        }
        // Any string is taken here; it is not compared with the names of the game's states.
        s.untappedEnd = end.get<std::string>();
        s.untappedMilliseconds = r.Int(untapped, "milliseconds", uptr);
        // A level without this group keeps -1 in both counts. Once the group is there, both counts
        // are required.
        if (level.contains("tapShifts")) {
            const Json& shifts = r.Member(level, "tapShifts", ptr);
            std::string sptr = ptr + "/tapShifts";
            if (!shifts.is_object()) {
                throw engine::DataError(file, sptr, "expected an object, found " + engine::JsonKindName(shifts));
            }
            s.tapShiftsTried = r.Int(shifts, "tried", sptr);
            s.tapShiftsCleared = r.Int(shifts, "cleared3Stars", sptr);
        }
        if (level.contains("tolerance")) {
            const Json& tolerance = r.Object(level, "tolerance", ptr);
            std::string tptr = ptr + "/tolerance";
            s.toleranceFastest = r.Rate(tolerance, "taps", tptr);
            // This share may be missing by itself, and then stays -1 while the best run's share is
            // set.
            if (tolerance.contains("fewestTapsRun")) s.toleranceFewest = r.Rate(tolerance, "fewestTapsRun", tptr);
        }
        // All four values or none: a group lacking one of them throws, so a robustTolerance of 0
        // or more means that the robust taps, time and stars were read as well.
        if (level.contains("robustRun")) {
            const Json& robust = r.Object(level, "robustRun", ptr);
            std::string rptr = ptr + "/robustRun";
            s.robustTaps = r.Times(robust, "taps", rptr);
            s.robustMilliseconds = r.Int(robust, "milliseconds", rptr);
            s.robustStars = r.Int(robust, "stars", rptr);
            s.robustTolerance = r.Rate(robust, "tolerance", rptr);
        }
        out.emplace(name, std::move(s));
    }
    return out;
}
