// Parsing of the app colour and its Android colour integer.
#include "shell/app_color.h"

#include "engine/core/hex.h"

namespace {

uint32_t Channel(float value) {
    int v = static_cast<int>(value * 255.0f);
    return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

engine::Color AppColor::Parse(std::string_view rrggbb) {
    // The same digit rule as the widgets' colour tools; only the answer for
    // bad input differs: the app colour falls back to opaque black.
    const engine::Color black{0, 0, 0, 1};
    if (rrggbb.size() < 6) return black;
    uint8_t channels[3];
    for (size_t i = 0; i < 3; ++i) {
        if (!engine::ReadHexPair(rrggbb, 2 * i, channels[i])) return black;
    }
    return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, 1};
}

uint32_t AppColor::ToArgb(engine::Color color) {
    return 0xFF000000u | Channel(color.r) << 16 | Channel(color.g) << 8 | Channel(color.b);
}
