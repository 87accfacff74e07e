// Entry point of the corsavo executable.
#include <SDL.h>

#include <string>
#include <vector>

#include "app/app_runner.h"
#include "app/argument_reader.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        return ArgumentReader::ReportError("corsavo", parsed.error, parsed.unknownOption, UsageText());
    }
    int code = RunApp(parsed.options);
    SDL_Quit();  // also closes what SDL opened on its own, such as its D-Bus connection
    return code;
}
