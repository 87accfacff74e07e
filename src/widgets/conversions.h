// Numbers and vectors to and from text with one space between components.
// Numbers are always written with '.' in their shortest exact form and read
// the same way, whatever the system's locale, so a file written on one device
// reads back on any other. Text that is not exactly the expected form answers
// the given default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;
    friend bool operator==(Quaternion a, Quaternion b) = default;
};

class Conversions {
public:
    static constexpr char VALUE_SEPARATOR = ' ';

    /// A whole decimal 32-bit integer, optionally with '-'; else `defaultValue`.
    static int32_t StringToInt(std::string_view data, int32_t defaultValue);
    /// Exactly two numbers give (x, y, 0); else (default x, default y, 0).
    static engine::Vec3 StringToVector3(std::string_view data, engine::Vec2 defaultValue);
    /// Exactly three numbers; else the default.
    static engine::Vec3 StringToVector3(std::string_view data, engine::Vec3 defaultValue);
    /// Exactly four numbers x y z w; else the default.
    static Quaternion StringToQuaternion(std::string_view data, Quaternion defaultValue);

    static std::string IntToString(int32_t value);
    /// Components that are not finite are written as 0, so the text always reads back.
    static std::string Vector2ToString(engine::Vec2 value);
    static std::string Vector3ToString(engine::Vec3 value);
    static std::string QuaternionToString(Quaternion value);

    /// One finite float in the form above; false for anything else.
    static bool ParseFloat(std::string_view text, float& out);
    /// The shortest text that reads back as exactly `value`; "0" when not finite.
    static std::string FloatToString(float value);

private:
    /// Splits at every single space into exactly `count` finite floats.
    static bool ParseFloats(std::string_view data, float* out, int count);
};
