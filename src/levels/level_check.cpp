/*
 * Loads level scenes into a real game world and reports authoring mistakes as faults with a file,
 * a JSON pointer and a message. CheckAll lists the scene folder, lets CheckLevelSet judge the file
 * names, then reads each three-digit level and hands it to CheckScene. CheckScene loads the data
 * into the world shared by all checks and runs an Inspection over the live components. The
 * Inspection looks at the loaded objects for what is wrong and at the scene's JSON for where to
 * point. Loading must therefore succeed before an Inspection starts.
 */
#include "levels/level_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>

#include "engine/core/build_info.h"
#include "engine/core/data_error.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "game/cannon.h"
#include "game/corsavo_app.h"
#include "game/editor_path.h"
#include "game/level_controller.h"
#include "game/level_ui_controller.h"
#include "game/move_on_path.h"
#include "game/player.h"
#include "game/player_wrapper.h"
#include "levels/level_play.h"
#include "levels/scene_pointers.h"

namespace {

constexpr const char* MARKERS = "PointsToShowOnStartup";
// The hull is found by its child name and then tested for its tag. The two texts are equal but
// stand for different things, so each has its own constant.
constexpr const char* HULL = "Player";
constexpr const char* TAG_PLAYER = "Player";
constexpr const char* TAG_BULLET = "Bullet";
// How far the red cross may sit from the last waypoint: the boat clears the
// level there, so the goal the player sees must be where the path ends.
constexpr float RED_CROSS_TOLERANCE = 0.5f;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Stream formatting drops trailing zeros, so a message says 0.5 where std::to_string would say
// 0.500000.
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string Point(engine::Vec3 p) { return "(" + Number(p.x) + ", " + Number(p.y) + ")"; }

// A field that is absent and a field written as null both count as not set.
bool IsSetRef(const nlohmann::json* value) { return value != nullptr && !value->is_null(); }

/// The scene file's reference {"ref": "A/B"} as the loaded object, or nullptr.
engine::SceneObject* Resolve(engine::World& world, const nlohmann::json* value) {
    // The shape is tested step by step because reading "ref" from a value of another kind would
    // throw.
    if (!IsSetRef(value) || !value->is_object() || !value->contains("ref") || !(*value)["ref"].is_string()) {
        return nullptr;
    }
    std::string path = (*value)["ref"].get<std::string>();
    // Only the first slash splits: "A/B/C" looks for the root "A" and then for its child path
    // "B/C". Without a slash the root itself is the answer.
    size_t slash = path.find('/');
    engine::SceneObject* root = world.FindRoot(path.substr(0, slash));
    if (root == nullptr || slash == std::string::npos) return root;
    return root->FindChild(path.substr(slash + 1));
}

// The checks of one loaded level; each fault goes to `faults` with its place in the file.
class Inspection {
public:
    // `data` must be the JSON that `world` was just loaded from, since object paths taken from the
    // world are looked up in it. The callback gives the pointers access to template data and turns
    // an unknown template into nullptr, so a lookup does not throw.
    Inspection(engine::World& world, const nlohmann::json& data, std::string file)
        : world(world), file(std::move(file)),
          pointers(data, [&world](const std::string& name) -> const nlohmann::json* {
              try {
                  return &world.TemplateData(name);
              } catch (const engine::DataError&) {
                  return nullptr;
              }
          }) {}

    // Hands the collected faults over by move, so an Inspection is good for one run. Faults come
    // out in the order of the checks: controller, paths, followers, cannons.
    std::vector<LevelFault> Run() {
        CheckController();
        for (EditorPath* path : world.FindAll<EditorPath>()) CheckPath(*path);
        for (MoveOnPath* follower : world.FindAll<MoveOnPath>()) CheckFollower(*follower);
        for (Cannon* cannon : world.FindAll<Cannon>()) CheckCannon(*cannon);
        return std::move(faults);
    }

private:
    void Fault(std::string pointer, std::string message) {
        faults.push_back({file, std::move(pointer), std::move(message)});
    }

    // The place in the file of a component's field, found through the path of the object that
    // carries it.
    std::string FieldOf(const engine::Component& c, const char* type, const char* field) const {
        return pointers.Field(c.Object().Path(), type, field);
    }

    void CheckController() {
        LevelController* level = world.FindFirst<LevelController>();
        // The checks of the markers, the boat, the red cross and the level UI start from the
        // controller, so without one they are left out; paths, followers and cannons are still
        // checked by Run.
        if (level == nullptr) {
            Fault("/objects", "no object has a LevelController");
            return;
        }
        const std::string path = level->Object().Path();
        // `field` gives the authored JSON value, or nullptr, and `place` gives the pointer to
        // report for the same name.
        auto field = [&](const char* name) { return pointers.Value(path, "LevelController", name); };
        auto place = [&](const char* name) { return pointers.Field(path, "LevelController", name); };

        engine::SceneObject* markers = level->Object().FindChild(MARKERS);
        if (markers == nullptr) {
            Fault(pointers.Object(path), "the LevelController's object has no child " + Quote(MARKERS) +
                                             " (the markers of the part of the level the camera may show)");
        } else if (markers->ChildCount() < 2) {
            // With markers present but too few, the fault points at the marker object instead of
            // the controller's object.
            Fault(pointers.Object(markers->Path()), Quote(MARKERS) + " has " + std::to_string(markers->ChildCount()) +
                                                        " marker(s); the camera's limits need at least two");
        }

        CheckPlayerBoat(*level, field("playerWrapper"), place("playerWrapper"));

        if (!IsSetRef(field("levelUIController")) || world.FindFirst<LevelUIController>() == nullptr) {
            Fault(place("levelUIController"), "no level UI: levelUIController is not set");
        }
    }

    // Checks the boat from the wrapper inward: the hull that gets hit, then the follower that
    // moves it, then the goal at the end of its path. `authored` and `place` are the controller's
    // playerWrapper value and its pointer in the file.
    void CheckPlayerBoat(LevelController& level, const nlohmann::json* authored, const std::string& place) {
        PlayerWrapper* boat = level.PlayerWrapperScript();
        if (boat == nullptr) {
            // The loaded wrapper is null both when nothing was referenced and when the referenced
            // object lacks the component. Resolving the authored reference tells the two apart, so
            // the message can name the object.
            engine::SceneObject* object = Resolve(world, authored);
            if (object == nullptr) {
                Fault(place, "no player boat: playerWrapper is not set");
            } else {
                Fault(place, "no player boat: " + Quote(object->Path()) + " has no PlayerWrapper");
            }
            return;
        }
        engine::SceneObject& object = boat->Object();
        std::string boatPlace = pointers.Object(object.Path());
        engine::SceneObject* hull = object.FindChild(HULL);
        // The hull tests form one chain, so at most one hull fault is reported per boat. A hull
        // fault does not stop the follower and red cross checks below.
        if (hull == nullptr) {
            Fault(boatPlace, "the player boat has no child " + Quote(HULL) + " (its hull, which bullets hit)");
        } else if (!hull->CompareTag(TAG_PLAYER)) {
            Fault(pointers.Object(hull->Path()), "the player boat's child " + Quote(HULL) + " has the tag " +
                                                     Quote(hull->Tag()) + ", not " + Quote(TAG_PLAYER) +
                                                     " (cannons aim at and detect the tag)");
        } else if (hull->GetComponent<Player>() == nullptr) {
            Fault(pointers.Object(hull->Path()),
                  "the player boat's child " + Quote(HULL) + " has no Player component (nothing would hit the boat)");
        }
        MoveOnPath* follower = boat->PathFollower();
        if (follower == nullptr) {
            Fault(boatPlace, "the player boat has no MoveOnPath");
            // The red cross is measured against the follower's path, so there is nothing to
            // compare it with.
            return;
        }
        CheckRedCross(level, *follower);
    }

    void CheckRedCross(LevelController& level, const MoveOnPath& follower) {
        const std::string path = level.Object().Path();
        engine::SceneObject* cross = Resolve(world, pointers.Value(path, "LevelController", "redCross"));
        if (cross == nullptr) {
            Fault(pointers.Field(path, "LevelController", "redCross"), "no red cross: redCross is not set");
            return;
        }
        const EditorPath* route = follower.PathToFollow();
        // The check for fewer than two waypoints also keeps the index of the last waypoint from
        // becoming negative.
        if (route == nullptr || route->Count() < 2) return;  // reported with the path or the follower
        engine::Vec3 end = route->WaypointPosition(static_cast<int>(route->Count()) - 1);
        engine::Vec3 at = cross->Position();
        // Measured in x and y, so depth does not matter. With the path ending at (4, 2), a cross
        // at (4.3, 2.3) is about 0.42 away and passes, while one at (5, 2) is 1 away and is
        // reported.
        float distance = std::hypot(at.x - end.x, at.y - end.y);
        if (distance > RED_CROSS_TOLERANCE) {
            Fault(pointers.Object(cross->Path()), "the red cross at " + Point(at) + " is " + Number(distance) +
                                                      " units from the end of the player's path at " + Point(end));
        }
    }

    // The length and the entries are judged separately, so a path with one empty waypoint gets two
    // faults.
    void CheckPath(const EditorPath& path) {
        const auto& waypoints = path.PathObjs();
        std::string place = FieldOf(path, "EditorPath", "pathObjs");
        if (waypoints.size() < 2) {
            Fault(place, "a path needs at least two waypoints, " + Quote(path.Object().Path()) + " has " +
                             std::to_string(waypoints.size()));
        }
        // An entry's index can be added to the pointer only if the list is written in the data;
        // otherwise the fault points at the field's place alone.
        bool listed = pointers.Value(path.Object().Path(), "EditorPath", "pathObjs") != nullptr;
        for (size_t i = 0; i < waypoints.size(); ++i) {
            if (waypoints[i].Get() != nullptr) continue;
            Fault(listed ? place + "/" + std::to_string(i) : place,
                  "waypoint " + std::to_string(i) + " of " + Quote(path.Object().Path()) + " is empty");
        }
    }

    // Checks that the indices a follower starts with fit its path. For a path of 4 waypoints,
    // MinPoint may be 0 to 2 and currentWayPointId 0 to 3.
    void CheckFollower(const MoveOnPath& follower) {
        const EditorPath* path = follower.PathToFollow();
        if (path == nullptr) {
            Fault(FieldOf(follower, "MoveOnPath", "pathToFollow"),
                  Quote(follower.Object().Path()) + " has no path to follow (pathToFollow is not set)");
            return;
        }
        // Held as int so that comparing with `count - 2` stays signed; an unsigned count would
        // turn a negative index into a huge one.
        int count = static_cast<int>(path->Count());
        if (count < 2) return;  // reported with the path
        // The middle part shared by both messages; the field and its value go before it and the
        // allowed range after it.
        std::string of = " of " + Quote(follower.Object().Path()) + " is out of range: its path " +
                         Quote(path->Object().Path()) + " has " + std::to_string(count) + " waypoints, so ";
        // The backward end must leave a waypoint to turn toward.
        if (follower.MinPoint < 0 || follower.MinPoint > count - 2) {
            Fault(FieldOf(follower, "MoveOnPath", "MinPoint"), "MinPoint " + std::to_string(follower.MinPoint) + of +
                                                                   "0 to " + std::to_string(count - 2) +
                                                                   " are allowed");
        }
        int current = follower.CurrentWayPointId();
        if (current < 0 || current > count - 1) {
            Fault(FieldOf(follower, "MoveOnPath", "currentWayPointId"), "currentWayPointId " + std::to_string(current) +
                                                                            of + "0 to " + std::to_string(count - 1) +
                                                                            " are allowed");
        }
    }

    // Each test stands alone, so a cannon with several mistakes gets a fault for each of them.
    void CheckCannon(const Cannon& cannon) {
        std::string name = Quote(cannon.Object().Path());
        if (!cannon.Bullet.IsSet()) {
            Fault(FieldOf(cannon, "Cannon", "Bullet"), "the cannon " + name + " has no bullet template");
        } else {
            CheckBulletTemplate(cannon, name);
        }
        // The hole count decides which set of fields is used; the fields of the other kind are not
        // checked.
        bool triple = cannon.HoleCount == Cannon::HoleCountType::Triple;
        const char* shooter = triple ? "BulletShooterTriple" : "BulletShooterSingle";
        if (cannon.Shooter() == nullptr) {
            Fault(FieldOf(cannon, "Cannon", shooter),
                  "the cannon " + name + " has no shooter (" + shooter + " is not set), so it never turns");
        }
        if (triple) {
            // Counts the origins that resolve to an object, so a list that is too short and a list
            // with empty entries are caught alike.
            size_t origins = std::count_if(cannon.BulletOriginTriple.begin(), cannon.BulletOriginTriple.end(),
                                           [](const auto& h) { return h.Get() != nullptr; });
            if (origins < 3) {
                Fault(FieldOf(cannon, "Cannon", "BulletOriginTriple"),
                      "the triple cannon " + name + " has " + std::to_string(origins) +
                          " of its 3 bullet origins; the missing barrels never fire");
            }
        } else if (cannon.BulletOriginSingle.Get() == nullptr) {
            Fault(FieldOf(cannon, "Cannon", "BulletOriginSingle"),
                  "the cannon " + name + " has no bullet origin (BulletOriginSingle), so it never fires");
        }
        // Zero is accepted for the angle, whereas a speed of zero is refused below.
        if (cannon.AngleRange < 0) {
            Fault(FieldOf(cannon, "Cannon", "AngleRange"),
                  "the cannon " + name + " has a negative AngleRange (" + Number(cannon.AngleRange) + ")");
        }
        if (cannon.BulletSpeed <= 0) {
            Fault(FieldOf(cannon, "Cannon", "BulletSpeed"), "the bullets of the cannon " + name +
                                                                " would not fly out (BulletSpeed " +
                                                                Number(cannon.BulletSpeed) + ")");
        }
        // One trigger among the colliders on the cannon's own object is enough; colliders on its
        // children are not looked at.
        bool hasRange = false;
        for (const engine::Collider2D* c : cannon.Object().GetComponents<engine::Collider2D>()) {
            hasRange = hasRange || c->IsTrigger();
        }
        if (!hasRange) {
            Fault(pointers.Object(cannon.Object().Path()),
                  "the cannon " + name + " has no trigger collider for its range, so it never fires");
        }
    }

    // The pool's bullets must be bullets: tagged so the boat dies of them, and
    // with a Bullet to fly.
    void CheckBulletTemplate(const Cannon& cannon, const std::string& name) {
        // The template is read as JSON, so the check creates no bullet.
        const nlohmann::json* data = nullptr;
        try {
            data = &world.TemplateData(cannon.Bullet.name);
        } catch (const engine::DataError&) {
            return;  // the loader has already refused a template that does not exist
        }
        // The key is tested first because reading a missing key from constant JSON is not allowed.
        bool tagged = data->contains("tag") && (*data)["tag"] == TAG_BULLET;
        bool flies = false;
        if (data->contains("components") && (*data)["components"].is_array()) {
            for (const auto& c : (*data)["components"])
                flies = flies || (c.is_object() && c.value("type", "") == "Bullet");
        }
        if (!tagged || !flies) {
            // Both mistakes share one fault, and the missing tag is named first: a template
            // lacking both is reported for its tag until that is set.
            Fault(FieldOf(cannon, "Cannon", "Bullet"),
                  "the bullet template " + Quote(cannon.Bullet.name) + " of the cannon " + name + " is not a bullet (" +
                      (!tagged ? "no tag \"Bullet\"" : "no Bullet component") + ")");
        }
    }

    engine::World& world;
    std::string file;
    ScenePointers pointers;
    std::vector<LevelFault> faults;
};

// The file name as faults show it, relative to the asset folder; the folder itself is put in front
// where a file is opened.
std::string LevelFile(const std::string& name) { return "scenes/" + name + ".json"; }

// Pads with zeros on the left: 7 gives "007", and a number of three or more digits is kept whole.
std::string ThreeDigits(int index) {
    std::string digits = std::to_string(index);
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

// Takes a number of any length on purpose, so that CheckLevelSet can report a name such as
// Level4.json instead of passing over it.
const std::regex LEVEL_FILE("Level([0-9]+)\\.json");

}  // namespace

// For example "scenes/Level004.json: /objects: no object has a LevelController"; an empty pointer
// leaves out the middle part.
std::string LevelFault::Text() const { return file + ": " + (pointer.empty() ? "" : pointer + ": ") + message; }

LevelCheck::LevelCheck(const std::string& assetDir)
    : assetDir(assetDir.empty() ? engine::DefaultAssetLocation().assetDir : assetDir) {
    engine::LogCapture quiet;  // the first scene's start-up lines are no faults
    player = std::make_unique<LevelPlayer>(assetDir);
}

// Defined here, where LevelPlayer is a complete type, as deleting the player requires.
LevelCheck::~LevelCheck() = default;

const std::optional<std::string>& LevelCheck::StartError() const { return player->StartError(); }

// Each call loads its scene into the same world. The answer is either one fault that kept the
// scene from being checked or the full list from the Inspection.
std::vector<LevelFault> LevelCheck::CheckScene(const std::string& name, const nlohmann::json& data) {
    std::string file = LevelFile(name);
    // Without a started player there is no usable world, so this must come before World() is asked
    // for.
    if (StartError()) return {{file, "", "not checked: " + *StartError()}};
    engine::World& world = player->World();
    // Loading runs the components' creation hooks, which log what they miss;
    // the checks below report the same faults with their place.
    engine::LogCapture quiet;
    if (auto error = world.LoadSceneFromJson(name, data, file)) {
        world.TakeLoadError();
        // The loader's message names the file and the place already.
        std::string prefix = file + ": ";
        // Splits the loader's text into the fault's fields, so the file is not printed twice:
        // "scenes/Level004.json: /objects/3: bad" gives the pointer "/objects/3" and the message
        // "bad". Text without a pointer becomes the message as it is.
        if (error->starts_with(prefix)) {
            std::string rest = error->substr(prefix.size());
            size_t colon = rest.find(": ");
            if (rest.starts_with("/") && colon != std::string::npos) {
                return {{file, rest.substr(0, colon), rest.substr(colon + 2)}};
            }
            return {{file, "", rest}};
        }
        return {{file, "", *error}};
    }
    return Inspection(world, data, file).Run();
}

std::vector<LevelFault> LevelCheck::CheckAll(int* checkedFiles) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code a folder that can't be opened gives an empty listing instead of an
    // exception; CheckLevelSet then reports the levels as missing.
    for (const auto& entry : std::filesystem::directory_iterator(assetDir + "/scenes", ec)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so sorting gives the same report on each machine.
    std::sort(names.begin(), names.end());
    std::vector<LevelFault> faults = CheckLevelSet(names);
    int checked = 0;
    for (const std::string& fileName : names) {
        std::smatch m;
        // Names with another digit count already have their fault from CheckLevelSet and are not
        // loaded.
        if (!std::regex_match(fileName, m, LEVEL_FILE) || m[1].length() != 3) continue;
        std::string name = fileName.substr(0, fileName.size() - 5);
        // Counted before reading, so a file that fails to parse is still one of the checked files.
        ++checked;
        try {
            nlohmann::json data = engine::SceneLoader::ReadJsonFile(assetDir + "/scenes/" + fileName, LevelFile(name));
            for (LevelFault& f : CheckScene(name, data)) faults.push_back(std::move(f));
        } catch (const engine::DataError& e) {
            // A file that can't be read becomes a fault of its own and the loop goes on to the
            // next level.
            faults.push_back({e.File(), e.Pointer(), e.Message()});
        }
    }
    if (checkedFiles != nullptr) *checkedFiles = checked;
    // Brings the faults of one file together. A stable sort keeps their order within the file: the
    // one about its name or index first, then those of its contents.
    std::stable_sort(faults.begin(), faults.end(),
                     [](const LevelFault& a, const LevelFault& b) { return a.file < b.file; });
    return faults;
}

// Judges the set of levels by file names alone, without touching the disk or the world. Names that
// do not look like level files are ignored.
std::vector<LevelFault> LevelCheck::CheckLevelSet(const std::vector<std::string>& fileNames) {
    std::vector<LevelFault> faults;
    std::vector<bool> present(CorsavoApp::NUM_LEVELS, false);
    for (const std::string& fileName : fileNames) {
        std::smatch m;
        if (!std::regex_match(fileName, m, LEVEL_FILE)) continue;
        std::string file = "scenes/" + fileName;
        if (m[1].length() != 3) {
            faults.push_back({file, "",
                              "a level file is named Level and three digits (Level004.json); the game never "
                              "loads this one"});
            // A misnamed file does not mark its level as present, so Level4.json alone can also
            // bring the fault that Level004.json is missing.
            continue;
        }
        // Exactly three digits are left here, so the value is at most 999 and stoi cannot
        // overflow.
        int index = std::stoi(m[1].str());
        // The bound also guards the write to `present`, which has one entry per level of the game.
        if (index < CorsavoApp::NUM_LEVELS) {
            present[index] = true;
        } else {
            faults.push_back({file, "",
                              "level index " + std::to_string(index) +
                                  " has no star thresholds (StarInfo covers 0 to " +
                                  std::to_string(CorsavoApp::NUM_LEVELS - 1) + ")"});
        }
    }
    for (int i = 0; i < CorsavoApp::NUM_LEVELS; ++i) {
        if (present[i]) continue;
        faults.push_back({LevelFile("Level" + ThreeDigits(i)), "",
                          "missing level: the game has " + std::to_string(CorsavoApp::NUM_LEVELS) +
                              " levels, Level000 to Level" + ThreeDigits(CorsavoApp::NUM_LEVELS - 1)});
    }
    return faults;
}
