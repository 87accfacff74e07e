// Entry point of the corsavo executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_runner.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "corsavo: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    return RunApp(parsed.options);
}
