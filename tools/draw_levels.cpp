// Draws a picture of every level with the solver's best route, and writes
// the table of the levels:
//
//   draw_levels [--assets DIR] [--solutions FILE] [--out DIR] [--table FILE]
//               [--width PIXELS] [--level LevelNNN]... [--no-pictures]
//
// Defaults: the checkout's assets, tests/data/level_solutions.json,
// docs/levels/ for the pictures (LevelNNN.png), no table. A level that the
// solutions file lacks is drawn without a route, and stderr says so.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/argument_reader.h"
#include "engine/core/data_error.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/corsavo_app.h"
#include "game/level_controller.h"
#include "game/star_info.h"
#include "levels/level_picture.h"
#include "levels/level_play.h"
#include "levels/level_solutions.h"
#include "levels/levels_table.h"

namespace fs = std::filesystem;

namespace {

// Reads the options, loads the solver's runs, lists the level scenes and then handles them in name
// order with one shared LevelPlayer. For each level it draws the picture if wanted, enters the
// level and collects a table row from the live world, the star times and the solution. Bad
// options, an unreadable solutions file or an unknown level name end the run before anything is
// drawn. A fault in a single level only skips that level and turns the exit status to 1.
constexpr const char* USAGE =
    "usage: draw_levels [--assets DIR] [--solutions FILE] [--out DIR] [--table FILE]\n"
    "                   [--width PIXELS] [--level LevelNNN]... [--no-pictures]\n"
    "\n"
    "Draws each level as the game shows it, with the solver's best route, and\n"
    "writes the table of the levels.\n"
    "  --assets DIR      data folder (default: the checkout's assets/)\n"
    "  --solutions FILE  the solver's runs (default tests/data/level_solutions.json)\n"
    "  --out DIR         where the pictures go, as LevelNNN.png (default docs/levels/)\n"
    "  --table FILE      write the levels' table as Markdown to FILE\n"
    "  --width PIXELS    picture width, 200 to 8000\n"
    "  --level LevelNNN  draw only this level's picture (the table keeps every level); may be given many times\n"
    "  --no-pictures     write only the table\n"
    "  -h, --help        print this and exit\n";

// Looks up the name of the current level's tutorial, so the player must have entered the level
// first. Gives "?" when the world has no LevelController or its value has no name in the enum's
// table.
std::string TutorialName(LevelPlayer& player) {
    LevelController* level = player.World().FindFirst<LevelController>();
    if (level == nullptr) return "?";
    for (const auto& [value, name] : engine::EnumNames<TutorialController::TutorialType>::Values) {
        if (value == level->TutorialType()) return name;
    }
    return "?";
}

}  // namespace

// The library reports bad files as messages; anything else it throws is a fault
// worth the runtime's abort and its message.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
    // The default solutions file and picture folder hang off the built-in checkout path. Passing
    // --assets moves only the game data, not these two.
    std::string root = std::string(CORSAVO_ASSET_DIR) + "/..";
    std::string assetDir;
    std::string solutionsPath = root + "/tests/data/level_solutions.json";
    std::string outDir = root + "/docs/levels";
    std::string tablePath;
    int width = LevelPicture::DEFAULT_WIDTH;
    bool pictures = true;
    // Levels named with --level; empty means every level.
    std::vector<std::string> only;
    ArgumentReader args(argc, argv);
    while (args.Next()) {
        const std::string& flag = args.Flag();
        if (args.IsHelp()) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (flag == "--assets") {
            args.NonEmptyValue(assetDir, "a folder");
        } else if (flag == "--solutions") {
            args.NonEmptyValue(solutionsPath, "a file");
        } else if (flag == "--out") {
            args.NonEmptyValue(outDir, "a folder");
        } else if (flag == "--table") {
            args.NonEmptyValue(tablePath, "a file");
        } else if (flag == "--level") {
            std::string level;
            if (args.NonEmptyValue(level, "a level name such as Level004")) only.push_back(level);
        } else if (flag == "--width") {
            args.Number(width, 200, 8000, "a number of pixels", "a width from 200 to 8000 pixels");
        } else if (flag == "--no-pictures") {
            if (args.NoValue()) pictures = false;
        } else {
            args.FailUnknown("unknown argument " + Quoted(args.Argument()));
        }
    }
    // Checked once the options are read and before any file is opened, so a bad command line
    // leaves the disk as it was.
    if (args.Failed()) return args.Report("draw_levels", USAGE);

    std::map<std::string, LevelSolution> solutions;
    if (!fs::exists(solutionsPath)) {
        std::fprintf(stderr, "draw_levels: no solutions file %s; the levels are drawn without routes\n",
                     solutionsPath.c_str());
    } else {
        // A missing file is only worth a notice, but one that is there and cannot be read as
        // solutions stops the run, so no pictures appear without their routes by mistake.
        try {
            solutions = LevelSolutions::Read(solutionsPath, solutionsPath);
        } catch (const engine::DataError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }

    std::string scenes = (assetDir.empty() ? std::string(CORSAVO_ASSET_DIR) : assetDir) + "/scenes";
    std::vector<std::string> levels;
    std::error_code ec;
    // Matched against the whole file name, with exactly three digits: Level004.json fits,
    // Level4.json and Level004.json.gz do not.
    static const std::regex LEVEL("Level[0-9]{3}\\.json");
    // With the error code given, a folder that cannot be opened yields an empty range instead of
    // an exception, and the run ends at one of the messages below.
    for (const auto& entry : fs::directory_iterator(scenes, ec)) {
        std::string name = entry.path().filename().string();
        // Drops the five characters of ".json", so Level004.json becomes Level004.
        if (std::regex_match(name, LEVEL)) levels.push_back(name.substr(0, name.size() - 5));
    }
    // A directory is listed in no fixed order. Since the numbers all have three digits, sorting by
    // name is also sorting by number.
    std::sort(levels.begin(), levels.end());
    for (const std::string& level : only) {
        // Must run before the list is narrowed below, so that a mistyped name is reported and not
        // silently dropped.
        if (std::find(levels.begin(), levels.end(), level) == levels.end()) {
            std::fprintf(stderr, "draw_levels: no level %s in %s\n", level.c_str(), scenes.c_str());
            return 1;
        }
    }
    // --level picks the pictures to draw; the table always holds every level.
    auto wanted = [&](const std::string& l) {
        return only.empty() || std::find(only.begin(), only.end(), l) != only.end();
    };
    // Without a table, levels that are not wanted need no work at all. With one they stay in the
    // list, because their rows still have to be collected.
    if (tablePath.empty()) std::erase_if(levels, [&](const std::string& l) { return !wanted(l); });
    if (levels.empty()) {
        std::fprintf(stderr, "draw_levels: no level to draw in %s\n", scenes.c_str());
        return 1;
    }

    // The runs' own info lines ("Time: 15 s") are noise here; warnings stay.
    engine::Log::SetStderrLevel(engine::Log::Level::Warning);
    LevelPlayer player(assetDir);
    if (player.StartError()) {
        std::fprintf(stderr, "draw_levels: %s\n", player.StartError()->c_str());
        return 1;
    }
    if (pictures) fs::create_directories(outDir, ec);
    int failures = 0;
    std::vector<LevelsTable::Row> rows;
    for (const std::string& scene : levels) {
        auto found = solutions.find(scene);
        // Points into the map, which is not changed after loading, so it stays valid through the
        // loop. Null means the level has no recorded run, which does not count as a failure.
        const LevelSolution* solution = found != solutions.end() ? &found->second : nullptr;
        if (solution == nullptr)
            std::fprintf(stderr, "%s: not in the solutions file; drawn without a route\n", scene.c_str());
        std::string png = outDir + "/" + scene + ".png";
        if (pictures && wanted(scene)) {
            // Draw returns a message on failure. The level is then counted and skipped, so it gets
            // no table row either.
            if (auto error = LevelPicture(player).Draw(scene, solution, png, width)) {
                std::fprintf(stderr, "%s\n", error->c_str());
                ++failures;
                continue;
            }
            std::printf("%s\n", png.c_str());
        }
        // Entered here in any case, since a level without a wanted picture has not been entered
        // yet and the tutorial's name is read from the running world. A returned value means the
        // level could not be entered.
        if (player.Enter(scene)) {
            ++failures;
            continue;
        }
        LevelsTable::Row row;
        row.scene = scene;
        // The digits after "Level": Level004 gives "004" and so 4. The file name pattern
        // guarantees that they are there.
        row.index = std::stoi(scene.substr(5));
        row.tutorial = TutorialName(player);
        int seconds2Stars = 0;
        // Star times are asked for only below NUM_LEVELS; a higher level keeps the row's default.
        // The time for two stars is needed for the call, but the table does not use it.
        if (row.index < CorsavoApp::NUM_LEVELS) StarInfo::GetLevelTimes(row.index, seconds2Stars, row.seconds3Stars);
        if (solution != nullptr) row.solution = *solution;
        // Tests for the file and not for a picture drawn in this run, so --no-pictures and --level
        // keep the links to pictures that already exist.
        if (!tablePath.empty() && fs::exists(png)) {
            // The link is relative to the table's own folder: docs/levels.md and
            // docs/levels/Level004.png give levels/Level004.png. Made absolute first, because a
            // bare file name has an empty parent path.
            fs::path base = fs::absolute(tablePath).parent_path();
            row.picture = fs::relative(fs::absolute(png), base).generic_string();
        }
        rows.push_back(std::move(row));
    }
    if (!tablePath.empty()) {
        std::ofstream table(tablePath, std::ios::binary);
        table << LevelsTable::Document(rows);
        // Covers both a file that could not be opened and a failed write, since a stream that did
        // not open stays failed through the output above.
        if (!table) {
            std::fprintf(stderr, "draw_levels: cannot write %s\n", tablePath.c_str());
            return 1;
        }
        std::printf("%s\n", tablePath.c_str());
    }
    // The table is written even when some levels failed, without their rows, so the exit status is
    // what tells a script that it is incomplete.
    return failures == 0 ? 0 : 1;
}
