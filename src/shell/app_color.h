// The app's main colour as the application object states it (six hexadecimal
// digits RRGGBB, no prefix). Used for the recent-tasks entry and by screens
// prepared for a video simulation.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

class AppColor {
public:
    /// Opaque colour of the first three digit pairs. Anything shorter than six
    /// characters, or with a non-hexadecimal digit among the first six, is black.
    static engine::Color Parse(std::string_view rrggbb);
    /// 0xAARRGGBB with each channel times 255, truncated, as Android's colour
    /// integers are built.
    static uint32_t ToArgb(engine::Color color);
};
