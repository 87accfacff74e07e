/*
 * Converts numbers and groups of numbers to text and back. Vector and quaternion readers share
 * ParseFloats, which splits the text and passes each piece to ParseFloat; the writers all go
 * through FloatToString. Reading is all or nothing: one bad piece makes the caller answer its
 * default.
 */
#include "widgets/conversions.h"

#include <charconv>
#include <cmath>

bool Conversions::ParseFloat(std::string_view text, float& out) {
    if (text.empty() || text.front() == '+') return false;
    const char* end = text.data() + text.size();
    float value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so `ptr` must have reached the end:
    // "1.5x" fails. It also accepts "inf" and "nan", which the finite check turns away. `out` is
    // written only on success.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string Conversions::FloatToString(float value) {
    if (!std::isfinite(value)) return "0";
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

// With a count of 2, "1 2" succeeds, "1" ends with one found, and "1  2" fails on the empty piece
// between its spaces.
bool Conversions::ParseFloats(std::string_view data, float* out, int count) {
    int found = 0;
    size_t at = 0;
    while (true) {
        size_t space = data.find(VALUE_SEPARATOR, at);
        std::string_view piece = data.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        // Testing the count before parsing keeps a surplus number from being written past the end
        // of `out`. Earlier elements may already be filled on failure, so callers ignore the array
        // then.
        if (found == count || !ParseFloat(piece, out[found])) return false;
        ++found;
        if (space == std::string_view::npos) break;
        at = space + 1;
    }
    return found == count;
}

int32_t Conversions::StringToInt(std::string_view data, int32_t defaultValue) {
    if (data.empty()) return defaultValue;
    const char* end = data.data() + data.size();
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(data.data(), end, value);
    // Overflow counts as failure too: "2147483648" gives the default.
    return ec == std::errc() && ptr == end ? value : defaultValue;
}

engine::Vec3 Conversions::StringToVector3(std::string_view data, engine::Vec2 defaultValue) {
    float v[2];
    if (!ParseFloats(data, v, 2)) return {defaultValue.x, defaultValue.y, 0};
    return {v[0], v[1], 0};
}

engine::Vec3 Conversions::StringToVector3(std::string_view data, engine::Vec3 defaultValue) {
    float v[3];
    if (!ParseFloats(data, v, 3)) return defaultValue;
    return {v[0], v[1], v[2]};
}

Quaternion Conversions::StringToQuaternion(std::string_view data, Quaternion defaultValue) {
    float v[4];
    if (!ParseFloats(data, v, 4)) return defaultValue;
    return {v[0], v[1], v[2], v[3]};
}

std::string Conversions::IntToString(int32_t value) { return std::to_string(value); }

std::string Conversions::Vector2ToString(engine::Vec2 value) {
    return FloatToString(value.x) + VALUE_SEPARATOR + FloatToString(value.y);
}

std::string Conversions::Vector3ToString(engine::Vec3 value) {
    return FloatToString(value.x) + VALUE_SEPARATOR + FloatToString(value.y) + VALUE_SEPARATOR + FloatToString(value.z);
}

// The order x, y, z, w must match StringToQuaternion.
std::string Conversions::QuaternionToString(Quaternion value) {
    return FloatToString(value.x) + VALUE_SEPARATOR + FloatToString(value.y) + VALUE_SEPARATOR +
           FloatToString(value.z) + VALUE_SEPARATOR + FloatToString(value.w);
}
