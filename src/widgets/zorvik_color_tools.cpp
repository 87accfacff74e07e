/*
 * Converts colours between floats, bytes and hexadecimal text, and picks black or white to stand
 * out on a background. Parsing goes through ReadPairs and writing through AppendByte, so the
 * colour and byte-colour forms share their digit handling. GetContrastColor looks in a static map
 * first and computes a luminance only on a miss; that map and its counter are shared state without
 * a lock.
 */
#include "widgets/zorvik_color_tools.h"

#include <cctype>
#include <cmath>

#include "engine/core/hex.h"
#include "engine/core/log.h"

namespace {

constexpr char DIGITS[] = "0123456789ABCDEF";

/// Reads `count` pairs from the start of `hex` into `out`; false after one
/// warning naming the text when a pair is not hexadecimal.
bool ReadPairs(std::string_view hex, size_t count, uint8_t* out) {
    // Pair i starts at character 2 * i. Callers check the length first, and drop `out` on failure,
    // when it may be partly filled.
    for (size_t i = 0; i < count; ++i) {
        if (!engine::ReadHexPair(hex, 2 * i, out[i])) {
            engine::Log::Warning("ZorvikColorTools: \"" + std::string(hex) + "\" is not a hexadecimal colour");
            return false;
        }
    }
    return true;
}

/// Clamped to 0..1 first, so 1.01 stays FF instead of wrapping to 01.
uint8_t ChannelToByte(float v) {
    if (!(v > 0)) return 0;  // also NaN
    // Below 1 the result is truncated: 0.5 gives 127.5001 and so 127, written 7F.
    if (v >= 1) return 255;
    // The float product of k/255 and 255 can land a hair under k; the small
    // lift keeps every byte's round trip exact without rounding up real fractions.
    return static_cast<uint8_t>(std::min(255.0, std::trunc(static_cast<double>(v) * 255.0 + 1e-4)));
}

// High half first: 165 is 10 * 16 + 5 and becomes "A5".
void AppendByte(std::string& out, uint8_t value) {
    out += DIGITS[value >> 4];
    out += DIGITS[value & 0xF];
}

std::string Upper(std::string_view text) {
    std::string out(text);
    // toupper is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Undoes the sRGB curve, with a straight segment near black; 0.5 becomes about 0.214.
float Linear(float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }

}  // namespace

engine::Color ZorvikColorTools::GetColor(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

engine::Color ZorvikColorTools::StringToColor(std::string_view hex) {
    // Text that is too short returns here without a warning; only bad digits are logged.
    if (hex.size() < 6) return {0, 0, 0, 0};
    uint8_t c[3];
    if (!ReadPairs(hex, 3, c)) return {0, 0, 0, 0};
    return GetColor(c[0], c[1], c[2]);
}

std::string ZorvikColorTools::ColorToString(engine::Color colour) {
    std::string out;
    AppendByte(out, ChannelToByte(colour.r));
    AppendByte(out, ChannelToByte(colour.g));
    AppendByte(out, ChannelToByte(colour.b));
    return out;
}

Color32 ZorvikColorTools::StringToColor32(std::string_view hex) {
    if (hex.size() < 8) return {};
    uint8_t c[4];
    if (!ReadPairs(hex, 4, c)) return {};
    return {c[0], c[1], c[2], c[3]};
}

std::string ZorvikColorTools::Color32ToString(Color32 colour) {
    std::string out;
    AppendByte(out, colour.r);
    AppendByte(out, colour.g);
    AppendByte(out, colour.b);
    AppendByte(out, colour.a);
    return out;
}

Color32 ZorvikColorTools::ColorToColor32(engine::Color c, uint8_t alpha) {
    return {ChannelToByte(c.r), ChannelToByte(c.g), ChannelToByte(c.b), alpha};
}

engine::Color ZorvikColorTools::Color32ToColor(Color32 c) { return GetColor(c.r, c.g, c.b); }

bool ZorvikColorTools::IsSameColor(engine::Color colour, std::string_view colorName) {
    // ColorToString writes upper case, so only the name needs converting. The lengths must agree
    // as well: an eight-digit name does not match here.
    return Upper(colorName) == ColorToString(colour);
}

bool ZorvikColorTools::IsSameColor(Color32 colour, std::string_view colorName) {
    return Upper(colorName) == Color32ToString(colour);
}

engine::Color ZorvikColorTools::GetSuitableContrastedColor(std::string_view backgroundColorName) {
    ++contrastDecisions;
    const engine::Color c = StringToColor(backgroundColorName);
    // The weights add up to 1, so white gives 1 and black 0. Grey 808080 comes to about 0.216 and
    // gets white text; 888888 comes to about 0.246 and gets black. An unreadable name parses as
    // black and so gets white.
    const float luminance = 0.7152f * Linear(c.g) + 0.2126f * Linear(c.r) + 0.0722f * Linear(c.b);
    return luminance >= 0.235f ? engine::Color{0, 0, 0, 1} : engine::Color{1, 1, 1, 1};
}

void ZorvikColorTools::EnsureCache() {
    if (cacheContrastColors == nullptr) {
        cacheContrastColors = std::make_unique<std::map<std::string, engine::Color, std::less<>>>();
    }
}

void ZorvikColorTools::CacheAdd(const std::string& name, engine::Color colour) {
    EnsureCache();
    // emplace leaves an existing entry as it is.
    cacheContrastColors->emplace(name, colour);
}

bool ZorvikColorTools::CacheGet(const std::string& name, engine::Color& colour) {
    EnsureCache();
    auto found = cacheContrastColors->find(name);
    if (found == cacheContrastColors->end()) return false;
    colour = found->second;
    return true;
}

engine::Color ZorvikColorTools::GetContrastColor(const std::string& backgroundColorName) {
    engine::Color colour;
    // Answers for malformed names are cached too, so a repeated bad name is parsed, and warned
    // about, only once by this path.
    if (CacheGet(backgroundColorName, colour)) return colour;
    colour = GetSuitableContrastedColor(backgroundColorName);
    CacheAdd(backgroundColorName, colour);
    return colour;
}

int ZorvikColorTools::GetColorIndex(engine::Color colour, const std::vector<engine::Color>& colorList) {
    for (size_t i = 0; i < colorList.size(); ++i) {
        const engine::Color& e = colorList[i];
        const float dr = e.r - colour.r, dg = e.g - colour.g, db = e.b - colour.b, da = e.a - colour.a;
        // The limit applies to the squared distance, so it means about 0.00001 in one channel. One
        // byte step is about 0.0039, so neighbouring byte colours stay distinct.
        if (dr * dr + dg * dg + db * db + da * da < 1e-10f) return static_cast<int>(i);
    }
    return -1;
}
