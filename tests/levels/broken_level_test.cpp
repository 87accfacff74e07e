// Broken level files, as a player's copy of the game may hold them: each one
// is refused or flagged with a message naming the file and the place, and
// never crashes the checker or the game.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "levels/level_check.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Damages the text of one shipped level in several ways and checks that the level checker reports
// each at the right place. Every row of CASES pairs a function that builds the damaged text with
// the start of the message expected. The test writes that text into a temporary asset folder,
// whose other content links to the shipped assets, runs the whole check and looks at the first
// fault of that file. The damage is done by text replacement, so the rows depend on the exact
// spelling, spacing and object order of the shipped level.
std::string Shipped(const std::string& relative) {
    std::ifstream in(std::string(CORSAVO_ASSET_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `text` with its first `from` replaced by `to`; the case fails when `from` is not there.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    // EXPECT and not ASSERT, since an ASSERT cannot be used in a function that returns a value.
    // The text is then returned unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct BrokenLevel {
    const char* name;
    // A function rather than a string, so the level is read when its test runs and not while the
    // program starts.
    std::string (*make)();
    const char* message;  // a fault of scenes/Level002.json starts with this
};

void PrintTo(const BrokenLevel& level, std::ostream* os) { *os << level.name; }

const BrokenLevel CASES[] = {
    {"Truncated", [] { return Shipped("scenes/Level002.json").substr(0, 5000); },
     "scenes/Level002.json: not valid JSON: parse error at line"},
    {"WrongType", [] { return Replaced(Shipped("scenes/Level002.json"), "\"radius\": 3.41", "\"radius\": \"big\""); },
     "scenes/Level002.json: /objects/9/components/1/radius: expected a number, found the string \"big\""},
    {"Huge",
     [] {
         // Each of the 5000 rounds opens an object and an array, and the second loop closes both,
         // so this stays valid JSON. It becomes the first object, which is why the expected place
         // starts at /objects/0.
         std::string deep;
         for (int i = 0; i < 5000; ++i) deep += R"({"name": "N", "children": [)";
         for (int i = 0; i < 5000; ++i) deep += "]}";
         return Replaced(Shipped("scenes/Level002.json"), "\"objects\": [", "\"objects\": [" + deep + ",");
     },
     "scenes/Level002.json: /objects/0/children/0/children/0/children/0/children/0/children/0/children/0/"},
    {"BadUtf8", [] { return Replaced(Shipped("scenes/Level002.json"), "\"name\": \"", "\"name\": \"\xff\xfe"); },
     "scenes/Level002.json: not valid JSON: parse error at line"},
    {"MissingTemplate",
     [] { return Replaced(Shipped("scenes/Level002.json"), "\"CannonSweepSingle\"", "\"CannonSweepSingel\""); },
     "scenes/Level002.json: /objects/9/template: no template \"CannonSweepSingel\""},
    {"CannonWithoutBullets",
     [] {
         // The search text spans a line break and its indent, so reformatting the shipped level
         // makes this case fail in Replaced.
         return Replaced(Shipped("scenes/Level002.json"), "\"BulletSpeed\": 4,\n     \"type\": \"Cannon\"",
                         "\"BulletSpeed\": 4,\n     \"Bullet\": null,\n     \"type\": \"Cannon\"");
     },
     "scenes/Level002.json: /objects/9/components/0/Bullet: the cannon \"Cannon0\" has no bullet template"},
};

class BrokenLevelTest : public testing::TestWithParam<BrokenLevel> {};

TEST_P(BrokenLevelTest, IsReportedWithTheFileAndThePlace) {
    // The shipped assets, with this level file broken and no other level.
    TempDir dir;
    fs::path assets = fs::path(dir.Path()) / "assets";
    // A real folder, not a link: the broken level is written here without touching the shipped
    // one.
    fs::create_directories(assets / "scenes");
    for (const auto& entry : fs::directory_iterator(CORSAVO_ASSET_DIR)) {
        if (entry.path().filename() != "scenes") fs::create_symlink(entry.path(), assets / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(fs::path(CORSAVO_ASSET_DIR) / "scenes")) {
        if (!entry.path().filename().string().starts_with("Level")) {
            fs::create_symlink(entry.path(), assets / "scenes" / entry.path().filename());
        }
    }
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the checker reads it. Binary mode keeps the bytes as they were made.
    std::ofstream(assets / "scenes/Level002.json", std::ios::binary) << GetParam().make();

    LevelCheck check(assets.string());
    ASSERT_FALSE(check.StartError()) << *check.StartError();
    std::vector<LevelFault> faults;
    for (const LevelFault& fault : check.CheckAll()) {
        // The folder lacks the other levels, and those absences are faults too; only the broken
        // file's own are kept.
        if (fault.file == "scenes/Level002.json") faults.push_back(fault);
    }
    ASSERT_FALSE(faults.empty());
    // rfind from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(faults[0].Text().rfind(GetParam().message, 0), 0u) << faults[0].Text();
    if (std::string(GetParam().name) == "Huge") {
        // The place is a long chain of children, so the reason behind it is looked for separately.
        EXPECT_NE(faults[0].Text().find(": nested more than 256 deep"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenLevelTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<BrokenLevel>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

}  // namespace
