// Checks every level scene for authoring faults and lists them one a line in
// the data-error form (file: /json/pointer: message), then a summary:
//
//   check_levels [--assets DIR]
//
// Exit status 0 when no level has a fault, 1 when one has, 2 on bad usage.
#include <cstdio>
#include <string>

#include "app/argument_reader.h"
#include "levels/level_check.h"

namespace {

constexpr const char* USAGE =
    "usage: check_levels [--assets DIR]\n"
    "\n"
    "Checks every level scene for authoring faults and lists them one a line as\n"
    "file: /json/pointer: message. Exit 0 when no level has a fault, 1 when one has.\n"
    "  --assets DIR    data folder (default: the checkout's assets/)\n"
    "  -h, --help      print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    std::string assetDir;
    ArgumentReader args(argc, argv);
    while (args.Next()) {
        if (args.IsHelp()) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (args.Flag() == "--assets") args.NonEmptyValue(assetDir, "a folder");
        else args.FailUnknown("unknown argument " + Quoted(args.Argument()));
    }
    if (args.Failed()) return args.Report("check_levels", USAGE);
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
