// Lays out and draws text with SDL_ttf (HarfBuzz shaping): runs of coloured
// text, wrapped to a width and aligned per line. Lines end at spaces, and
// between the characters of Chinese and Japanese (not before a closing mark);
// a word wider than the whole width is cut between its letters. Characters the chosen font
// lacks are drawn with a system font that has them, found through fontconfig,
// so no script shows empty boxes. Owned by the UI renderer; main thread only.
#pragma once

#include <map>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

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
};

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// A new surface with the laid-out text; the caller frees it. nullptr for
    /// empty text or when no font at all can be opened (reported once).
    SDL_Surface* Render(const std::vector<ColoredRun>& runs, const TextStyle& style);
    /// Width and height the text would take, in pixels.
    std::pair<int, int> Measure(const std::vector<ColoredRun>& runs, const TextStyle& style);
    /// The text of each laid-out line, without its trailing spaces.
    std::vector<std::string> LineTexts(const std::vector<ColoredRun>& runs, const TextStyle& style);

    /// The file of a system font that has this character, "" when none has.
    std::string FallbackFontFor(char32_t codepoint);
    /// The font file that draws `codepoint` when `fontFile` is asked for.
    std::string FontFileFor(const std::string& fontFile, int size, char32_t codepoint);

private:
    struct Piece {
        std::string text;
        Color color;
        TTF_Font* font;
        int width;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
    };
    /// `ttfStyle` is SDL_ttf's style bits; SDL_ttf emboldens or slants a font that has no such face.
    TTF_Font* Font(const std::string& file, int size, int ttfStyle = 0);
    std::vector<Line> Layout(const std::vector<ColoredRun>& runs, const TextStyle& style, const std::string& primaryFile);
    /// The file of the style's font, or of the system's sans-serif one; "" when neither opens.
    std::string PrimaryFile(const TextStyle& style);

    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    std::map<char32_t, std::string> fallbacks;
    std::string defaultFont;
    bool reportedNoFont = false;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(char32_t codepoint);

}  // namespace engine
