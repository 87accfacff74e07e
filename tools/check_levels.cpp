// Checks every level scene for authoring faults and lists them one a line in
// the data-error form (file: /json/pointer: message), then a summary:
//
//   check_levels [--assets DIR]
//
// Exit status 0 when no level has a fault, 1 when one has, 2 on bad usage.
#include <cstdio>
#include <string>

#include "levels/level_check.h"

namespace {

constexpr const char* USAGE = "usage: check_levels [--assets DIR]\n";

}  // namespace

int main(int argc, char** argv) {
    std::string assetDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assetDir = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "check_levels: unknown argument \"%s\"\n%s", arg.c_str(), USAGE);
            return 2;
        }
    }
    LevelCheck check(assetDir);
    if (check.StartError()) {
        std::fprintf(stderr, "check_levels: %s\n", check.StartError()->c_str());
        return 1;
    }
    int files = 0;
    std::vector<LevelFault> faults = check.CheckAll(&files);
    for (const LevelFault& f : faults) std::printf("%s\n", f.Text().c_str());
    std::string summary =
        "check_levels: " + std::to_string(files) + " level file" + (files == 1 ? "" : "s") + " checked, ";
    summary +=
        faults.empty() ? "no faults" : std::to_string(faults.size()) + " fault" + (faults.size() == 1 ? "" : "s");
    std::printf("%s\n", summary.c_str());
    return faults.empty() ? 0 : 1;
}
