// Parsing UI text markup into coloured runs.
#include "engine/render/rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// Turns markup into runs of text that each carry one style. ParseRichText scans for tags and hands
// each candidate to ApplyTag, which updates a Style local to that call; Append then stores the
// text before the tag under the style that held until then. Colour values go through
// ParseMarkupColor, which looks names up in this table and decodes the hex form with ParseHex. A
// tag that is not accepted stays in the text as written.
constexpr std::pair<std::string_view, std::string_view> NAMED_COLORS[] = {
    {"black", "#000000"},   {"white", "#FFFFFF"},     {"red", "#FF0000"},      {"green", "#008000"},
    {"blue", "#0000FF"},    {"yellow", "#FFFF00"},    {"cyan", "#00FFFF"},     {"aqua", "#00FFFF"},
    {"magenta", "#FF00FF"}, {"fuchsia", "#FF00FF"},   {"orange", "#FFA500"},   {"grey", "#808080"},
    {"gray", "#808080"},    {"lightblue", "#ADD8E6"}, {"brown", "#A52A2A"},    {"purple", "#800080"},
    {"lime", "#00FF00"},    {"navy", "#000080"},      {"silver", "#C0C0C0"},   {"teal", "#008080"},
    {"maroon", "#800000"},  {"olive", "#808000"},     {"darkblue", "#0000A0"},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts # with six or eight digits; alpha stays 1 when only six are given. The odd total length
// keeps `s[i + 1]` in range. "#FF8000" gives 1, 128/255 and 0.
std::optional<Color> ParseHex(std::string_view s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    std::array<float, 4> channels = {1, 1, 1, 1};
    for (size_t i = 1; i < s.size(); i += 2) {
        int hi = HexDigit(s[i]);
        int lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
// casts matter: tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

/// Style in effect at a point of the text.
struct Style {
    std::vector<Color> colors;  // innermost last
    // A depth, not a flag, so an inner closing tag leaves the outer bold in effect.
    int bold = 0;
    int italic = 0;
};

// Keeps runs non-empty and neighbours different in style: "a<b></b>b" ends as the single run "ab".
void Append(std::vector<TextRun>& runs, std::string_view text, const Style& style) {
    if (text.empty()) return;
    std::optional<Color> color;
    if (!style.colors.empty()) color = style.colors.back();
    bool bold = style.bold > 0;
    bool italic = style.italic > 0;
    if (!runs.empty() && runs.back().color == color && runs.back().bold == bold && runs.back().italic == italic) {
        runs.back().text += text;
        return;
    }
    runs.push_back({std::string(text), color, bold, italic});
}

/// Applies the tag between '<' and '>' to `style`; false when it is not one
/// that applies here, so it is shown as text.
bool ApplyTag(std::string_view tag, Style& style) {
    // A closing tag with nothing open is refused, so the depth never goes below zero.
    auto closes = [&](int& depth) {
        if (depth == 0) return false;
        --depth;
        return true;
    };
    if (EqualsIgnoringCase(tag, "b")) {
        ++style.bold;
        return true;
    }
    if (EqualsIgnoringCase(tag, "i")) {
        ++style.italic;
        return true;
    }
    if (EqualsIgnoringCase(tag, "/b")) return closes(style.bold);
    if (EqualsIgnoringCase(tag, "/i")) return closes(style.italic);
    if (EqualsIgnoringCase(tag, "/color")) {
        if (style.colors.empty()) return false;
        style.colors.pop_back();
        return true;
    }
    constexpr std::string_view OPEN = "color=";
    if (tag.size() <= OPEN.size() || !EqualsIgnoringCase(tag.substr(0, OPEN.size()), OPEN)) return false;
    std::string_view value = tag.substr(OPEN.size());
    // The size check stops a lone quote from counting as both opening and closing.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    std::optional<Color> color = ParseMarkupColor(value);
    if (!color) return false;
    style.colors.push_back(*color);
    return true;
}

}  // namespace

std::optional<Color> ParseMarkupColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') return ParseHex(value);
    for (const auto& [name, hex] : NAMED_COLORS) {
        if (EqualsIgnoringCase(name, value)) return ParseHex(hex);
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view markup) {
    std::vector<TextRun> runs;
    Style style;
    size_t textStart = 0;
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        // The tag ends at the first '>'; a '<' before it means this one was literal.
        size_t end = markup.find_first_of("<>", i + 1);
        // Stepping one character lets the next '<' be tried: in "a<b<i>x", "a<b" is text and <i>
        // applies.
        if (end == std::string_view::npos || markup[end] != '>') {
            ++i;
            continue;
        }
        // Copied because ApplyTag changes `style`, while the text ahead of the tag belongs to the
        // old one.
        Style before = style;
        if (!ApplyTag(markup.substr(i + 1, end - i - 1), style)) {
            // `textStart` stays put, so the refused tag joins the surrounding text.
            ++i;
            continue;
        }
        Append(runs, markup.substr(textStart, i - textStart), before);
        i = end + 1;
        textStart = i;
    }
    // Tags left open hold to the end of the text.
    Append(runs, markup.substr(textStart), style);
    return runs;
}

std::string PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& run : runs) out += run.text;
    return out;
}

}  // namespace engine
