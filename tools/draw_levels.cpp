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

constexpr const char* USAGE =
    "usage: draw_levels [--assets DIR] [--solutions FILE] [--out DIR] [--table FILE]\n"
    "                   [--width PIXELS] [--level LevelNNN]... [--no-pictures]\n";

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
    std::string root = std::string(CORSAVO_ASSET_DIR) + "/..";
    std::string assetDir;
    std::string solutionsPath = root + "/tests/data/level_solutions.json";
    std::string outDir = root + "/docs/levels";
    std::string tablePath;
    int width = LevelPicture::DEFAULT_WIDTH;
    bool pictures = true;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) assetDir = argv[++i];
        else if (arg == "--solutions" && hasValue) solutionsPath = argv[++i];
        else if (arg == "--out" && hasValue) outDir = argv[++i];
        else if (arg == "--table" && hasValue) tablePath = argv[++i];
        else if (arg == "--level" && hasValue) only.push_back(argv[++i]);
        else if (arg == "--no-pictures") pictures = false;
        else if (arg == "--width" && hasValue) {
            width = std::atoi(argv[++i]);
            if (width < 200 || width > 8000) {
                std::fprintf(stderr, "draw_levels: --width takes 200 to 8000 pixels\n");
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "draw_levels: unknown or incomplete argument \"%s\"\n%s", arg.c_str(), USAGE);
            return 2;
        }
    }

    std::map<std::string, LevelSolution> solutions;
    if (!fs::exists(solutionsPath)) {
        std::fprintf(stderr, "draw_levels: no solutions file %s; the levels are drawn without routes\n",
                     solutionsPath.c_str());
    } else {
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
    static const std::regex LEVEL("Level[0-9]{3}\\.json");
    for (const auto& entry : fs::directory_iterator(scenes, ec)) {
        std::string name = entry.path().filename().string();
        if (std::regex_match(name, LEVEL)) levels.push_back(name.substr(0, name.size() - 5));
    }
    std::sort(levels.begin(), levels.end());
    if (!only.empty()) {
        std::erase_if(levels,
                      [&](const std::string& l) { return std::find(only.begin(), only.end(), l) == only.end(); });
    }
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
        const LevelSolution* solution = found != solutions.end() ? &found->second : nullptr;
        if (solution == nullptr)
            std::fprintf(stderr, "%s: not in the solutions file; drawn without a route\n", scene.c_str());
        std::string png = outDir + "/" + scene + ".png";
        if (pictures) {
            if (auto error = LevelPicture(player).Draw(scene, solution, png, width)) {
                std::fprintf(stderr, "%s\n", error->c_str());
                ++failures;
                continue;
            }
            std::printf("%s\n", png.c_str());
        }
        if (player.Enter(scene)) {
            ++failures;
            continue;
        }
        LevelsTable::Row row;
        row.scene = scene;
        row.index = std::stoi(scene.substr(5));
        row.tutorial = TutorialName(player);
        int seconds2Stars = 0;
        if (row.index < CorsavoApp::NUM_LEVELS) StarInfo::GetLevelTimes(row.index, seconds2Stars, row.seconds3Stars);
        if (solution != nullptr) row.solution = *solution;
        if (!tablePath.empty() && fs::exists(png)) {
            fs::path base = fs::absolute(tablePath).parent_path();
            row.picture = fs::relative(fs::absolute(png), base).generic_string();
        }
        rows.push_back(std::move(row));
    }
    if (!tablePath.empty()) {
        std::ofstream table(tablePath, std::ios::binary);
        table << LevelsTable::Document(rows);
        if (!table) {
            std::fprintf(stderr, "draw_levels: cannot write %s\n", tablePath.c_str());
            return 1;
        }
        std::printf("%s\n", tablePath.c_str());
    }
    return failures == 0 ? 0 : 1;
}
