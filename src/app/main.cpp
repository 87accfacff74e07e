// Entry point of the corsavo executable.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_runner.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        // A bad value needs only its line; an unknown option, the list of the good ones.
        if (parsed.unknownOption) {
            std::fprintf(stderr, "corsavo: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
        } else {
            std::fprintf(stderr, "corsavo: %s (see --help)\n", parsed.error.c_str());
        }
        return 2;
    }
    int code = RunApp(parsed.options);
    SDL_Quit();  // also closes what SDL opened on its own, such as its D-Bus connection
    return code;
}
