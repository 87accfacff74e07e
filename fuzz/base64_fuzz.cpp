// Base64 and the integer lists: decoding what comes, and the round trips of
// what the encoders make.
#include <vector>

#include "fuzz_target.h"
#include "platform/zorvik_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = fuzz::Text(data, size);
    (void)ZorvikTools::FromBase64(text);
    (void)ZorvikTools::FromBase64(ZorvikTools::ToBase64(text));

    for (char separator : {',', ';', ' '}) {
        std::vector<int32_t> items = ZorvikTools::ExplodeIntegerList(separator, text);
        std::string joined = ZorvikTools::ImplodeIntegerList(std::string(1, separator), items);
        if (ZorvikTools::ExplodeIntegerList(separator, joined) != items) std::abort();
    }
    return 0;
}
