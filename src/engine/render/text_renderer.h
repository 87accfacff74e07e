// Lays out and draws text: runs of coloured text, shaped with HarfBuzz,
// wrapped to a width and aligned per line, drawn with FreeType.
//
// A text is split into runs of one script; a run whose characters the chosen
// font does not all have is drawn whole in one system font that has them all
// (found through fontconfig), so a word never mixes two fonts. Each run is
// shaped with its script and direction, which Indic vowel signs, conjuncts
// and Thai marks need.
//
// Lines end where ICU's line breaker allows: at spaces, between the
// characters of Chinese and Japanese (not before a closing mark), between the
// words of Thai found by its dictionary. A word wider than the whole width is
// cut between its letters, never inside a letter with its signs.
//
// With a box, a text that does not fit shrinks down to the style's smallest
// size; what still does not fit is cut with an ellipsis. Owned by its user;
// main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/math.h"

struct SDL_Surface;

namespace engine {

struct ColoredRun {
    std::string text;  // UTF-8
    Color color;
    bool bold = false;
    bool italic = false;
};

struct TextStyle {
    enum class Align { Left, Center, Right };
    std::string fontFile;  // a file path; "" or unreadable: a system sans-serif font
    int size = 24;         // pixels
    int wrapWidth = 0;     // pixels; 0: no wrapping
    Align align = Align::Left;
    /// The box the text must stay inside, in pixels; 0: no limit that way.
    /// A text wider or taller than its box is laid out again at smaller
    /// sizes, down to `minSize`, and then cut with an ellipsis.
    int boxWidth = 0;
    int boxHeight = 0;
    /// The smallest size to shrink to; 0 or not below `size`: no shrinking.
    int minSize = 0;
};

/// How a text came out in its box.
struct TextFit {
    int size = 0;      // the size it was laid out at
    int width = 0;     // pixels
    int height = 0;    // pixels
    bool cut = false;  // some of it did not fit and was left out behind an ellipsis
};

/// One shaped glyph of a laid-out line, for tests and tools.
struct ShapedGlyph {
    std::string fontFile;
    unsigned glyph = 0;  // the glyph's index in that font
    int x = 0;           // pen position plus offset, in 1/64 pixel from the line's start
    int y = 0;           // offset up from the baseline, in 1/64 pixel
    int advance = 0;     // in 1/64 pixel
};

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// A new surface with the laid-out text; the caller frees it. nullptr for
    /// empty text or when no font at all can be opened (reported once).
    /// `fit`, when given, gets how the text came out.
    SDL_Surface* Render(const std::vector<ColoredRun>& runs, const TextStyle& style, TextFit* fit = nullptr);
    /// Width and height the text would take, in pixels.
    std::pair<int, int> Measure(const std::vector<ColoredRun>& runs, const TextStyle& style);
    /// The size, extent and cut of the text in the style's box.
    TextFit Fit(const std::vector<ColoredRun>& runs, const TextStyle& style);
    /// The text of each laid-out line, without its trailing spaces.
    std::vector<std::string> LineTexts(const std::vector<ColoredRun>& runs, const TextStyle& style);
    /// The glyphs of each laid-out line as drawn.
    std::vector<std::vector<ShapedGlyph>> Shape(const std::vector<ColoredRun>& runs, const TextStyle& style);

    /// The file of a system font that has this character, "" when none has.
    std::string FallbackFontFor(char32_t codepoint);
    /// The font file that draws `codepoint` when `fontFile` is asked for.
    std::string FontFileFor(const std::string& fontFile, int size, char32_t codepoint);

    struct Face;
    struct Line;

private:
    struct Layout;
    Face* FaceFor(const std::string& file, int index, int size);
    Face* Primary(const TextStyle& style, int size);
    /// One system font that has every character of `chars`, preferring `previous`.
    Face* FallbackFor(const std::u32string& chars, int size, Face* previous);
    Layout LayOut(const std::vector<ColoredRun>& runs, const TextStyle& style);
    /// At one size; `allowCut` lets a word too wide for a line break between
    /// its letters, `ellipsis` cuts what overflows the box.
    Layout LayOutAt(const std::vector<ColoredRun>& runs, const TextStyle& style, int size, bool allowCut,
                    bool ellipsis);

    struct Impl;
    std::unique_ptr<Impl> impl;
    bool reportedNoFont = false;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(char32_t codepoint);

}  // namespace engine
