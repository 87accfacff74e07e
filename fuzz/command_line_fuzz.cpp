// The command line: the input is the arguments, separated by NUL bytes.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string text = fuzz::Text(data, size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    ParseResult result = ParseCommandLine(args);
    // A good command line keeps the promises the run relies on.
    const Options& o = result.options;
    if (result.error.empty()) {
        for (size_t i = 1; i < o.taps.size(); ++i) {
            if (!(o.taps[i] > o.taps[i - 1])) std::abort();
        }
        if (!(o.frameTime > 0 && o.frameTime <= 1)) std::abort();
        if (o.width < 320 || o.height < 240) std::abort();
    }
    return 0;
}
