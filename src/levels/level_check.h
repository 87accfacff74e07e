// Checks the level scenes for authoring faults that would break play or the
// level tools: a level loads headless with every module, and its controller,
// markers, boats, paths, cannons and overlays are looked at in the loaded
// world; each fault names its place in the scene file. check_levels runs it
// over the shipped levels; the level tests run it over small fixtures.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class LevelPlayer;

struct LevelFault {
    /// Relative to the asset folder, as data errors name files: "scenes/Level004.json".
    std::string file;
    /// JSON pointer into the file; "" when the fault is about the file as a whole.
    std::string pointer;
    std::string message;

    /// "file: /pointer: message", or "file: message" without a pointer.
    std::string Text() const;
    friend bool operator==(const LevelFault&, const LevelFault&) = default;
};

/// Owns the process's one world while it lives: one at a time.
class LevelCheck {
public:
    /// `assetDir` empty: the checkout's assets. The first scene and the
    /// templates come from there.
    explicit LevelCheck(const std::string& assetDir = "");
    ~LevelCheck();
    LevelCheck(const LevelCheck&) = delete;
    LevelCheck& operator=(const LevelCheck&) = delete;

    /// Why no level can be checked (the first scene did not load), or nothing.
    const std::optional<std::string>& StartError() const;

    /// Every level file in the asset folder's scenes/ and the levels that are
    /// missing there, faults sorted by file. `checkedFiles` gets the number of level files read.
    std::vector<LevelFault> CheckAll(int* checkedFiles = nullptr);
    /// One level scene given as its document; `name` is the scene name
    /// ("Level004"), which also gives the file name of the faults.
    std::vector<LevelFault> CheckScene(const std::string& name, const nlohmann::json& data);

    /// Faults of the set of files in scenes/ (file names such as
    /// "Level004.json"; others are ignored): a level index that has no star
    /// thresholds, a level of the game that has no file, a level file whose
    /// number is not written with three digits.
    static std::vector<LevelFault> CheckLevelSet(const std::vector<std::string>& fileNames);

private:
    std::string assetDir;
    std::unique_ptr<LevelPlayer> player;
};
