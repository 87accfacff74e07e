// Parsing of the app colour and its Android colour integer.
#include "shell/app_color.h"

#include <optional>

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

uint32_t Channel(float value) {
    int v = static_cast<int>(value * 255.0f);
    return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

engine::Color AppColor::Parse(std::string_view rrggbb) {
    const engine::Color black{0, 0, 0, 1};
    if (rrggbb.size() < 6) return black;
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        auto high = HexDigit(rrggbb[2 * i]);
        auto low = HexDigit(rrggbb[2 * i + 1]);
        if (!high || !low) return black;
        channels[i] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], 1};
}

uint32_t AppColor::ToArgb(engine::Color color) {
    return 0xFF000000u | Channel(color.r) << 16 | Channel(color.g) << 8 | Channel(color.b);
}
