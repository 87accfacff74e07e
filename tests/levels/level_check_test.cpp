// The level checker: one small correct level, and a table of changes to it
// that each make one authoring fault, with the place and message expected.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "levels/level_check.h"
#include "support/temp_dir.h"

// Faults print as the lines check_levels writes.
void PrintTo(const LevelFault& f, std::ostream* os) { *os << f.Text(); }

namespace {

// Tests the level checker at three depths: one scene given as JSON, a list of file names, and a
// whole asset folder. The scene tests start from one correct fixture level; each row of
// FAULT_CASES patches a fresh copy of it and expects exactly one fault, with its place and
// message. CheckScene needs a living checker, which each suite makes once and shares among its
// tests, while CheckLevelSet is static and looks at names alone. The last test combines them by
// running CheckAll over a temporary folder with good, broken and absent levels.
nlohmann::json Fixture() {
    std::ifstream in(std::string(CORSAVO_TEST_DATA) + "/levels/LevelCheckFixture.json");
    return nlohmann::json::parse(in);
}

// One checker for the cases of a suite: loading a level replaces the last one.
// Only one world may live at a time, so each suite makes and ends its own.
template <class Base>
class WithChecker : public Base {
public:
    static void SetUpTestSuite() { checker = std::make_unique<LevelCheck>(); }
    // Ends this suite's world before the next suite makes its own; leaving it to the end of the
    // program would let two live at once.
    static void TearDownTestSuite() { checker.reset(); }
    // Valid only between the set-up and the tear-down of the suite, as the pointer is null outside
    // them.
    static LevelCheck& Checker() { return *checker; }

private:
    // Each Base gives its own class and so its own pointer: LevelCheckScene and LevelFaults do not
    // share a checker. Being inline, it needs no definition outside the template.
    static inline std::unique_ptr<LevelCheck> checker;
};

class LevelCheckScene : public WithChecker<testing::Test> {};

// Joins the faults one to a line, so a failed comparison shows the full list and not just its
// size.
std::string Texts(const std::vector<LevelFault>& faults) {
    std::string out;
    for (const auto& f : faults) out += f.Text() + "\n";
    return out;
}

// The ground for the fault table: only because the unpatched fixture gives no faults can a patched
// one be held to exactly one.
TEST_F(LevelCheckScene, CorrectLevelHasNoFaults) {
    ASSERT_FALSE(this->Checker().StartError()) << *this->Checker().StartError();
    auto faults = this->Checker().CheckScene("Level004", Fixture());
    EXPECT_TRUE(faults.empty()) << Texts(faults);
}

TEST_F(LevelCheckScene, ShippedLevelsHaveNoFaults) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORSAVO_ASSET_DIR) + "/scenes")) {
        std::string name = entry.path().stem().string();
        // The folder also holds scenes that are not levels, and the rules for levels do not apply
        // to them.
        if (!name.starts_with("Level")) continue;
        std::ifstream in(entry.path());
        // The file's stem serves as the scene name, so a fault names the file it came from.
        auto faults = this->Checker().CheckScene(name, nlohmann::json::parse(in));
        EXPECT_TRUE(faults.empty()) << Texts(faults);
    }
}

struct FaultCase {
    const char* name;
    /// A JSON patch (RFC 6902) that makes the fault.
    const char* patch;
    // Where the fault must be reported, as a JSON pointer into the patched level. It need not be
    // where the patch acts: NoController removes a component of /objects/1 but is reported at
    // /objects, since no single object is to blame.
    const char* pointer;
    // The whole message, compared word for word. A change of wording in the checker, or a new
    // field of Cannon in the first case, has to be repeated in the table.
    const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LevelFaults : public WithChecker<testing::TestWithParam<FaultCase>> {};

TEST_P(LevelFaults, AreReportedAtTheirPlace) {
    const FaultCase& c = GetParam();
    // In a JSON patch, "add" on a field sets it whether or not it is there, while "replace" and
    // "remove" throw when it is absent. Operations run in order, so a removed array element shifts
    // the indexes that later operations see; NoLevelUI removes the last object, which moves no
    // other.
    nlohmann::json level = Fixture().patch(nlohmann::json::parse(c.patch));
    auto faults = this->Checker().CheckScene("Level004", level);
    // The full list is compared, so a patch that causes a second fault fails its case. That is why
    // NoLevelUI takes away the controller's reference together with the object, and why NoHull
    // replaces the boat as a whole.
    std::vector<LevelFault> expected{{"scenes/Level004.json", c.pointer, c.message}};
    EXPECT_EQ(faults, expected) << Texts(faults);
}

// Objects of the fixture: 0 Camera, 1 Level, 2 Path, 3 RedCross, 4 PlayerBoat,
// 5 PiratePath, 6 Pirate, 7 Cannon, 8 LevelUI.
const FaultCase FAULT_CASES[] = {
    {"SceneDoesNotLoad", R"([{"op": "add", "path": "/objects/7/components/0/Speed", "value": 2}])",
     "/objects/7/components/0/Speed",
     "unknown field \"Speed\" of Cannon (its fields: enabled, AngleRange, AngularSpeed, Behavior, Bullet, "
     "BulletOriginSingle, BulletOriginTriple, BulletShooterSingle, BulletShooterTriple, BulletSpeed, BurstCount, "
     "CoolDownTime, FireAnimatorSingle, FireAnimatorTriple, HoleCount, InitialWaitTime)"},
    {"NoController", R"([{"op": "remove", "path": "/objects/1/components/0"}])", "/objects",
     "no object has a LevelController"},
    {"NoMarkers", R"([{"op": "remove", "path": "/objects/1/children/0"}])", "/objects/1",
     "the LevelController's object has no child \"PointsToShowOnStartup\" (the markers of the part of the level the "
     "camera may show)"},
    {"OneMarker", R"([{"op": "remove", "path": "/objects/1/children/0/children/1"}])", "/objects/1/children/0",
     "\"PointsToShowOnStartup\" has 1 marker(s); the camera's limits need at least two"},
    {"NoPlayerBoat", R"([{"op": "replace", "path": "/objects/1/components/0/playerWrapper", "value": null}])",
     "/objects/1/components/0/playerWrapper", "no player boat: playerWrapper is not set"},
    {"PlayerBoatIsNoBoat",
     R"([{"op": "replace", "path": "/objects/1/components/0/playerWrapper", "value": {"ref": "Path"}}])",
     "/objects/1/components/0/playerWrapper", "no player boat: \"Path\" has no PlayerWrapper"},
    {"NoHull",
     R"([{"op": "replace", "path": "/objects/4", "value": {"name": "PlayerBoat", "components": [
         {"type": "MoveOnPath", "pathToFollow": {"ref": "Path"}, "currentWayPointId": 1}, {"type": "PlayerWrapper"}]}}])",
     "/objects/4", "the player boat has no child \"Player\" (its hull, which bullets hit)"},
    {"HullWithoutTag",
     R"([{"op": "replace", "path": "/objects/4", "value": {"name": "PlayerBoat", "components": [
         {"type": "MoveOnPath", "pathToFollow": {"ref": "Path"}, "currentWayPointId": 1}, {"type": "PlayerWrapper"}],
         "children": [{"name": "Player", "components": [{"type": "Player"}]}]}}])",
     "/objects/4/children/0",
     "the player boat's child \"Player\" has the tag \"\", not \"Player\" (cannons aim at and detect the tag)"},
    {"NoRedCross", R"([{"op": "remove", "path": "/objects/1/components/0/redCross"}])", "/objects/1/components/0",
     "no red cross: redCross is not set"},
    {"RedCrossAwayFromTheEnd", R"([{"op": "replace", "path": "/objects/3/position", "value": [8, 3, 0]}])",
     "/objects/3", "the red cross at (8, 3) is 3 units from the end of the player's path at (8, 0)"},
    {"NoLevelUI",
     R"([{"op": "remove", "path": "/objects/8"}, {"op": "remove", "path": "/objects/1/components/0/levelUIController"}])",
     "/objects/1/components/0", "no level UI: levelUIController is not set"},
    {"PathOfOneWaypoint", R"([{"op": "remove", "path": "/objects/5/components/0/pathObjs/1"}])",
     "/objects/5/components/0/pathObjs", "a path needs at least two waypoints, \"PiratePath\" has 1"},
    {"EmptyWaypoint", R"([{"op": "replace", "path": "/objects/2/components/0/pathObjs/1", "value": null}])",
     "/objects/2/components/0/pathObjs/1", "waypoint 1 of \"Path\" is empty"},
    {"MinPointAtTheLastWaypoint", R"([{"op": "add", "path": "/objects/6/components/0/MinPoint", "value": 1}])",
     "/objects/6/components/0/MinPoint",
     "MinPoint 1 of \"Pirate\" is out of range: its path \"PiratePath\" has 2 waypoints, so 0 to 0 are allowed"},
    {"NegativeMinPoint", R"([{"op": "add", "path": "/objects/4/components/0/MinPoint", "value": -1}])",
     "/objects/4/components/0/MinPoint",
     "MinPoint -1 of \"PlayerBoat\" is out of range: its path \"Path\" has 3 waypoints, so 0 to 1 are allowed"},
    {"WaypointIdPastTheEnd", R"([{"op": "replace", "path": "/objects/4/components/0/currentWayPointId", "value": 3}])",
     "/objects/4/components/0/currentWayPointId",
     "currentWayPointId 3 of \"PlayerBoat\" is out of range: its path \"Path\" has 3 waypoints, so 0 to 2 are allowed"},
    {"FollowerWithoutPath", R"([{"op": "add", "path": "/objects/6/components/0/pathToFollow", "value": null}])",
     "/objects/6/components/0/pathToFollow", "\"Pirate\" has no path to follow (pathToFollow is not set)"},
    {"CannonWithoutBullet", R"([{"op": "add", "path": "/objects/7/components/0/Bullet", "value": null}])",
     "/objects/7/components/0/Bullet", "the cannon \"Cannon\" has no bullet template"},
    {"CannonBulletIsNoBullet",
     R"([{"op": "add", "path": "/objects/7/components/0/Bullet", "value": {"template": "RedCross"}}])",
     "/objects/7/components/0/Bullet",
     "the bullet template \"RedCross\" of the cannon \"Cannon\" is not a bullet (no tag \"Bullet\")"},
    {"CannonWithoutShooter", R"([{"op": "add", "path": "/objects/7/components/0/BulletShooterSingle", "value": null}])",
     "/objects/7/components/0/BulletShooterSingle",
     "the cannon \"Cannon\" has no shooter (BulletShooterSingle is not set), so it never turns"},
    {"TripleCannonWithoutOrigins",
     R"([{"op": "add", "path": "/objects/7/components/0/HoleCount", "value": "Triple"},
         {"op": "add", "path": "/objects/7/components/0/BulletOriginTriple", "value": []}])",
     "/objects/7/components/0/BulletOriginTriple",
     "the triple cannon \"Cannon\" has 0 of its 3 bullet origins; the missing barrels never fire"},
    {"CannonWithoutRange", R"([{"op": "add", "path": "/objects/7/components/1/isTrigger", "value": false}])",
     "/objects/7", "the cannon \"Cannon\" has no trigger collider for its range, so it never fires"},
    {"NegativeAngleRange", R"([{"op": "replace", "path": "/objects/7/components/0/AngleRange", "value": -40}])",
     "/objects/7/components/0/AngleRange", "the cannon \"Cannon\" has a negative AngleRange (-40)"},
    {"BulletsThatStandStill", R"([{"op": "add", "path": "/objects/7/components/0/BulletSpeed", "value": 0}])",
     "/objects/7/components/0/BulletSpeed", "the bullets of the cannon \"Cannon\" would not fly out (BulletSpeed 0)"},
};

// The ranges in the messages follow from the number of waypoints. MinPoint must leave a waypoint
// after it: with 2 waypoints only 0 is allowed, with 3 it is 0 to 1. currentWayPointId may name
// the last one, so with 3 it is 0 to 2. The red cross is measured from the path's end: from (8, 3)
// to (8, 0) is 3 units.
INSTANTIATE_TEST_SUITE_P(Fixture, LevelFaults, testing::ValuesIn(FAULT_CASES),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A list of file names and the fault texts expected for it, in the order they are reported.
struct SetCase {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> expected;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

// Builds the file list of a complete game, then leaves out the levels whose index is in `without`
// and appends the names in `extra`. AllLevels({4}, {"Level4.json"}) has no Level004.json and ends
// with Level4.json.
std::vector<std::string> AllLevels(std::vector<int> without = {}, const std::vector<std::string>& extra = {}) {
    // In every list, though they are no numbered levels: the Complete case shows that they raise
    // no fault.
    std::vector<std::string> files{"Start.json", "Sandbox.json"};
    for (int i = 0; i < 24; ++i) {
        if (std::find(without.begin(), without.end(), i) != without.end()) continue;
        char name[32];
        // Pads to three digits, so 4 gives Level004.json, the form the checker asks for.
        std::snprintf(name, sizeof name, "Level%03d.json", i);
        files.push_back(name);
    }
    for (auto& e : extra) files.push_back(e);
    return files;
}

class LevelSet : public testing::TestWithParam<SetCase> {};

TEST_P(LevelSet, ReportsMissingAndUnknownLevels) {
    std::vector<std::string> texts;
    // Only names go in, so none of these files has to exist and no checker or world is made.
    for (const auto& f : LevelCheck::CheckLevelSet(GetParam().files)) texts.push_back(f.Text());
    // Order counts. In NumberNotInThreeDigits the fault of the file that is there comes before the
    // missing level. Level4.json does not stand in for level 4, so both are reported.
    EXPECT_EQ(texts, GetParam().expected);
}

const SetCase SET_CASES[] = {
    {"Complete", AllLevels(), {}},
    {"MissingLevels",
     AllLevels({0, 23}),
     {"scenes/Level000.json: missing level: the game has 24 levels, Level000 to Level023",
      "scenes/Level023.json: missing level: the game has 24 levels, Level000 to Level023"}},
    {"IndexWithoutStars",
     AllLevels({}, {"Level024.json"}),
     {"scenes/Level024.json: level index 24 has no star thresholds (StarInfo covers 0 to 23)"}},
    {"NumberNotInThreeDigits",
     AllLevels({4}, {"Level4.json"}),
     {"scenes/Level4.json: a level file is named Level and three digits (Level004.json); the game never loads this one",
      "scenes/Level004.json: missing level: the game has 24 levels, Level000 to Level023"}},
};

INSTANTIATE_TEST_SUITE_P(Files, LevelSet, testing::ValuesIn(SET_CASES),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The whole run over an asset folder: files read from scenes/, a file that is
// no JSON, the missing levels, in file order.
TEST(LevelCheck, CheckAllReadsTheSceneFolder) {
    TempDir dir;
    std::string assets = CORSAVO_ASSET_DIR;
    // The shipped folders are linked because the scenes need their templates and other assets;
    // scenes itself is a real folder, so the test decides which levels exist.
    for (const char* folder : {"templates", "art", "animations", "fonts", "texts"}) {
        std::filesystem::create_directory_symlink(assets + "/" + folder, dir.Path() + "/" + folder);
    }
    std::filesystem::create_directories(dir.Path() + "/scenes");
    std::filesystem::copy_file(assets + "/scenes/Start.json", dir.Path() + "/scenes/Start.json");
    // Cut off after the opening bracket, so it fails in parsing and never reaches the level rules.
    dir.Write("scenes/Level000.json", "{\"objects\": [");
    // The object goes first and the reference to it second. Removing /objects/3 shifts only the
    // objects after it, so /objects/1 still means the level in the second operation.
    nlohmann::json broken = Fixture().patch(nlohmann::json::parse(R"([{"op": "remove", "path": "/objects/3"},
        {"op": "remove", "path": "/objects/1/components/0/redCross"}])"));
    dir.Write("scenes/Level001.json", broken.dump());
    // A correct level among the broken ones: it is counted as a file but must add no fault, even
    // though it is checked after two that failed.
    dir.Write("scenes/Level002.json", Fixture().dump());

    LevelCheck check(dir.Path());
    ASSERT_FALSE(check.StartError()) << *check.StartError();
    int files = 0;
    auto faults = check.CheckAll(&files);
    // Start.json lies in the folder as well but is not counted, so the number covers the three
    // level files only.
    EXPECT_EQ(files, 3);
    // One fault each for Level000 and Level001, then 24 - 3 = 21 missing levels. A level that
    // cannot be parsed still counts as present, so Level000 is not reported twice.
    ASSERT_EQ(faults.size(), 2u + 21u) << Texts(faults);
    EXPECT_TRUE(faults[0].Text().starts_with("scenes/Level000.json: ")) << faults[0].Text();
    // Looks only for the word "parse", which leaves the exact wording of the parser's message
    // open.
    EXPECT_NE(faults[0].message.find("parse"), std::string::npos) << faults[0].Text();
    EXPECT_EQ(faults[1].Text(), "scenes/Level001.json: /objects/1/components/0: no red cross: redCross is not set");
    // The missing levels come after the faults found in files and start at the first gap, index 3.
    EXPECT_EQ(faults[2].Text(), "scenes/Level003.json: missing level: the game has 24 levels, Level000 to Level023");
}

}  // namespace
