// The command line of the corsavo executable: parsing into Options, and the
// usage text. Parsing never exits; the caller prints the error and exits 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/input_script.h"
#include "engine/core/system_language.h"
#include "shell/zorvik_language.h"

struct Options {
    bool headless = false;
    std::optional<long> frames;   // run this many frames, then exit
    double frameTime = 1.0 / 60;  // seconds per headless frame
    int width = 1280;             // of the window, or of the headless screen
    int height = 720;
    std::string dataDir;   // empty: the per-user folder
    std::string assetDir;  // empty: the built-in asset folder
    std::string scene;     // loaded after the first frame
    bool printPrefs = false;
    std::string screenshot;  // PNG written after the last frame
    bool dumpUi = false;     // print the UI elements after the last frame
    bool help = false;
    bool version = false;  // print "corsavo VERSION" and exit
    std::vector<std::pair<std::string, std::string>> textPrefs;
    std::vector<std::pair<std::string, int32_t>> intPrefs;
    std::optional<engine::SystemLanguage> systemLanguage;
    std::optional<std::string> systemLocale;  // the locale a --system-language code or name stands for
    std::optional<std::string> textId;        // print this catalogue text and exit
    std::optional<ZorvikLanguage> language;   // of --text; in a run, switched to after start-up
    std::vector<double> taps;                 // seconds of level play at which the play field is tapped
    bool levelReport = false;                 // print how the level ended, and stop once it has
    std::optional<std::string> toast;         // shown as a long toast after start-up
    std::optional<std::string> copy;          // put on the system clipboard after start-up
    std::vector<InputScript::Key> keys;       // pressed at given frames
    std::vector<InputScript::Touch> touches;  // fingers moved along given points
    std::vector<InputScript::Click> clicks;   // UI elements tapped at given frames
    bool audioTrace = false;                  // print what the headless audio heard
    bool externalGallery = false;             // the sound chooser offers the external gallery in this run
    std::vector<std::pair<std::string, std::string>> addSounds;  // NAME, PATH added to the gallery after start-up
    std::string exportData;                  // the widgets gallery's data page writes its values here
    std::string importData;                  // ... and reads them from here first
    std::string picture;                     // the gallery's picture page shows this PNG or JPEG file
    int pictureOrientation = 1;              // ... turned by this EXIF orientation
    std::string savePicture;                 // ... and saves what it shows here
    std::string storeScreenshots;            // write the store screenshots under this folder, then exit
    std::vector<std::pair<int, int>> sizes;  // every --size, in order; the store screenshots' sizes
};

struct ParseResult {
    Options options;
    std::string error;           // empty when the command line is good
    bool unknownOption = false;  // the error is an unknown option: the caller shows the usage too
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

/// The flags in two groups, for players and for developers; the README's
/// command-line tables list the same flags in the same groups.
std::string UsageText();
