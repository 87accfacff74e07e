// Strict reading of hexadecimal digits, shared by every colour parser so that
// one rule decides what counts as hex: exactly the digits 0-9, a-f and A-F,
// with no sign, space or "0x" prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

/// The digit's value, or -1 when `c` is not a hexadecimal digit.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Reads the two digits at `at`; false (and `out` untouched) when either is
/// missing or not a hexadecimal digit.
constexpr bool ReadHexPair(std::string_view text, size_t at, uint8_t& out) {
    if (at + 2 > text.size()) return false;
    const int high = HexDigitValue(text[at]);
    const int low = HexDigitValue(text[at + 1]);
    if (high < 0 || low < 0) return false;
    out = static_cast<uint8_t>(high * 16 + low);
    return true;
}

}  // namespace engine
