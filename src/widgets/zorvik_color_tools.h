// Conversions between the engine's float colours, byte colours and
// hexadecimal colour strings, the search of a colour in a palette, and the
// choice of black or white text for a background. Hex strings have no
// prefix: RRGGBB for colours, RRGGBBAA for byte colours; they are written in
// upper case and read in either case. Main thread only (the contrast cache).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

/// Four bytes; packed with r in the lowest byte and a in the highest.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    uint32_t Packed() const { return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | uint32_t{a} << 24; }
    friend bool operator==(Color32, Color32) = default;
};

class ZorvikColorTools {
public:
    /// Opaque colour of the first three digit pairs; characters after the sixth
    /// are ignored. Shorter than six characters: transparent black. A pair
    /// that is not two hex digits: transparent black and one warning naming the text.
    static engine::Color StringToColor(std::string_view hex);
    /// Six upper-case digits; each channel clamped to 0..1 (NaN is 0), times
    /// 255, truncated. Alpha is ignored.
    static std::string ColorToString(engine::Color colour);
    /// The first four digit pairs; shorter than eight characters, or a bad
    /// pair (warned as above): all four bytes 0.
    static Color32 StringToColor32(std::string_view hex);
    /// Eight upper-case digits RRGGBBAA.
    static std::string Color32ToString(Color32 colour);
    /// r, g, b as ColorToString makes them; a = `alpha`, whatever the colour's own.
    static Color32 ColorToColor32(engine::Color c, uint8_t alpha);
    /// Opaque; the byte alpha is ignored.
    static engine::Color Color32ToColor(Color32 c);
    static bool Color32Is0000(Color32 colour) { return colour.Packed() == 0; }
    /// `colorName` in upper case against the colour's six digits (RGB only).
    static bool IsSameColor(engine::Color colour, std::string_view colorName);
    /// `colorName` in upper case against the byte colour's eight digits.
    static bool IsSameColor(Color32 colour, std::string_view colorName);
    /// Black or white, whichever reads better on the background `backgroundColorName`
    /// (RRGGBB). Decided once per exact string for the life of the process.
    static engine::Color GetContrastColor(const std::string& backgroundColorName);
    /// Index of the first entry within 1e-10 (sum of squared differences of
    /// all four components), or -1.
    static int GetColorIndex(engine::Color colour, const std::vector<engine::Color>& colorList);

    /// How many contrast decisions were computed so far rather than taken from the cache.
    static size_t ContrastDecisionsComputed() { return contrastDecisions; }

private:
    static engine::Color GetColor(int r, int g, int b);
    static engine::Color GetSuitableContrastedColor(std::string_view backgroundColorName);
    static void EnsureCache();
    static void CacheAdd(const std::string& name, engine::Color colour);
    static bool CacheGet(const std::string& name, engine::Color& colour);

    /// Keyed by the exact string: "ffffff" and "FFFFFF" are two entries.
    static inline std::unique_ptr<std::map<std::string, engine::Color, std::less<>>> cacheContrastColors;
    static inline size_t contrastDecisions = 0;
};
