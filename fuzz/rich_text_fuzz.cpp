// Rich-text markup: tags, colours and nesting.
#include "engine/render/rich_text.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string markup = fuzz::Text(data, size);
    auto runs = engine::ParseRichText(markup);
    std::string plain = engine::PlainText(runs);
    // Markup only ever takes bytes away.
    if (plain.size() > markup.size()) std::abort();
    (void)engine::ParseMarkupColor(markup);
    return 0;
}
