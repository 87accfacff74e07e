// Text layout, font fallback and drawing.
#include "engine/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

namespace {

/// The best font file fontconfig has for a pattern such as "sans-serif", or
/// one that has `codepoint` when it is not 0.
std::string Match(const char* family, char32_t codepoint) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (pattern == nullptr) return "";
    FcCharSet* wanted = nullptr;
    if (codepoint != 0) {
        wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, codepoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match != nullptr) {
        FcChar8* path = nullptr;
        FcCharSet* has = nullptr;
        bool covers = codepoint == 0 ||
                      (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, codepoint));
        if (covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    if (wanted != nullptr) FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return file;
}

// fontconfig keeps caches until FcFini; the last renderer to go frees them.
int liveRenderers = 0;

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0 && i + extra < text.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + k]);
            ok = (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += extra + 1;
    }
    return out;
}

std::string EncodeUtf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

/// The script HarfBuzz must shape `text` as: without it SDL_ttf shapes with an
/// unknown script, which leaves Indic vowel signs unordered and conjuncts
/// apart. Pieces are split by font, so the first letter of a listed script
/// speaks for the piece; "Zyyy" (common) for everything else.
namespace {

const char* ShapingScript(const std::string& text) {
    struct Range {
        char32_t first;
        char32_t last;
        const char* script;
    };
    static constexpr Range RANGES[] = {
        {0x0900, 0x097F, "Deva"}, {0x0980, 0x09FF, "Beng"}, {0x0E00, 0x0E7F, "Thai"},
        {0x1100, 0x11FF, "Hang"}, {0xAC00, 0xD7AF, "Hang"},
    };
    for (char32_t cp : DecodeUtf8(text)) {
        for (const Range& r : RANGES) {
            if (cp >= r.first && cp <= r.last) return r.script;
        }
    }
    return "Zyyy";
}

// Line breaking. Chinese and Japanese are written without spaces, so a line
// may end after any of their characters, but not before a closing mark or
// after an opening one. Scripts such as Thai leave word breaks to a
// dictionary; a word too long for a line of its own is broken between
// characters, never before a combining sign or after a virama.

bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x303F) ||  // radicals, CJK punctuation
           (cp >= 0x3040 && cp <= 0x30FF) ||  // kana
           (cp >= 0x3100 && cp <= 0x31FF) ||  // bopomofo, kana extensions
           (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width forms
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool IsClosingMark(char32_t cp) {
    static constexpr char32_t MARKS[] = {U'。', U'、', U'，', U'．', U'：', U'；', U'！', U'？', U'）', U'」', U'』',
                                         U'》', U'〉', U'】', U'〕', U'”', U'’', U'ー', U'ぁ', U'ぃ', U'ぅ', U'ぇ',
                                         U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ',
                                         U'ャ', U'ュ', U'ョ', U'・', U'!', U'?', U'.', U',', U':', U';', U')'};
    for (char32_t m : MARKS) {
        if (cp == m) return true;
    }
    return false;
}

bool IsOpeningMark(char32_t cp) {
    static constexpr char32_t MARKS[] = {U'（', U'「', U'『', U'《', U'〈', U'【', U'〔', U'“', U'‘', U'('};
    for (char32_t m : MARKS) {
        if (cp == m) return true;
    }
    return false;
}

/// A combining sign or joiner that belongs to the letter before it.
bool JoinsPrevious(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0900 && cp <= 0x0903) || (cp >= 0x093A && cp <= 0x094F) ||
           (cp >= 0x0951 && cp <= 0x0957) || cp == 0x0962 || cp == 0x0963 || (cp >= 0x0981 && cp <= 0x0983) ||
           (cp >= 0x09BC && cp <= 0x09D7 && cp != 0x09BD) || cp == 0x09E2 || cp == 0x09E3 || cp == 0x0E31 ||
           (cp >= 0x0E33 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E) || cp == 0x200C || cp == 0x200D ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x3099 || cp == 0x309A;
}

/// A virama joins the next letter into a conjunct.
bool JoinsNext(char32_t cp) { return cp == 0x094D || cp == 0x09CD || cp == 0x200D; }

/// Whether a line may end between `before` and `after` (neither a space or line break).
bool CanBreakBetween(char32_t before, char32_t after) {
    if (!IsCjk(before) && !IsCjk(after)) return false;
    return !IsClosingMark(after) && !IsOpeningMark(before) && !JoinsPrevious(after);
}

/// Whether a word too long for a line may be cut between `before` and `after`.
bool CanCutBetween(char32_t before, char32_t after) { return !JoinsPrevious(after) && !JoinsNext(before); }

}  // namespace

TextRenderer::TextRenderer() {
    TTF_Init();  // counted, so each renderer's TTF_Quit leaves the others working
    if (liveRenderers++ == 0) FcInit();
    defaultFont = Match("sans-serif", 0);
}

TextRenderer::~TextRenderer() {
    for (auto& [key, font] : fonts) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    TTF_Quit();
    if (--liveRenderers == 0) FcFini();
}

TTF_Font* TextRenderer::Font(const std::string& file, int size, int ttfStyle) {
    auto key = std::make_tuple(file, size, ttfStyle);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
    if (font == nullptr && !file.empty() && ttfStyle == 0) {
        Log::Warning("cannot open font " + file + ": " + TTF_GetError());
    }
    if (font != nullptr && ttfStyle != 0) TTF_SetFontStyle(font, ttfStyle);
    fonts[key] = font;
    return font;
}

std::string TextRenderer::PrimaryFile(const TextStyle& style) {
    int size = std::max(1, style.size);
    if (Font(style.fontFile, size) != nullptr) return style.fontFile;
    if (Font(defaultFont, size) != nullptr) return defaultFont;
    if (!reportedNoFont) {
        reportedNoFont = true;
        Log::Error("no font can be opened; text is not drawn");
    }
    return "";
}

std::string TextRenderer::FallbackFontFor(char32_t codepoint) {
    if (auto it = fallbacks.find(codepoint); it != fallbacks.end()) return it->second;
    std::string file = Match("sans-serif", codepoint);
    fallbacks[codepoint] = file;
    return file;
}

std::string TextRenderer::FontFileFor(const std::string& fontFile, int size, char32_t codepoint) {
    TTF_Font* primary = Font(fontFile, size);
    if (primary != nullptr && TTF_GlyphIsProvided32(primary, codepoint)) return fontFile;
    return FallbackFontFor(codepoint);
}

std::vector<TextRenderer::Line> TextRenderer::Layout(const std::vector<ColoredRun>& runs, const TextStyle& style,
                                                     const std::string& primaryFile) {
    // Characters with their colour and font, then words, then lines.
    struct Glyph {
        char32_t cp;
        Color color;
        TTF_Font* font;
    };
    std::vector<Glyph> glyphs;
    int size = std::max(1, style.size);
    for (const auto& run : runs) {
        int ttfStyle = (run.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0);
        TTF_Font* primary = Font(primaryFile, size, ttfStyle);
        if (primary == nullptr) primary = Font(primaryFile, size);
        for (char32_t cp : DecodeUtf8(run.text)) {
            TTF_Font* font = primary;
            if (cp != U'\n' && cp != U' ' && !TTF_GlyphIsProvided32(primary, cp)) {
                std::string file = FallbackFontFor(cp);
                if (TTF_Font* fallback = file.empty() ? nullptr : Font(file, size, ttfStyle)) font = fallback;
            }
            glyphs.push_back({cp, run.color, font});
        }
    }

    auto makePieces = [&](size_t begin, size_t end) {
        std::vector<Piece> pieces;
        for (size_t i = begin; i < end; ++i) {
            const Glyph& g = glyphs[i];
            if (pieces.empty() || pieces.back().font != g.font || !(pieces.back().color == g.color)) {
                pieces.push_back({"", g.color, g.font, 0});
            }
            pieces.back().text += EncodeUtf8(g.cp);
        }
        for (auto& p : pieces) {
            int h = 0;
            TTF_SetFontScriptName(p.font, ShapingScript(p.text));
            TTF_SizeUTF8(p.font, p.text.c_str(), &p.width, &h);
        }
        return pieces;
    };
    auto widthOf = [](const std::vector<Piece>& pieces) {
        int w = 0;
        for (const auto& p : pieces) w += p.width;
        return w;
    };

    auto isSpace = [&](size_t k) { return glyphs[k].cp == U' ' || glyphs[k].cp == U'\n'; };
    std::vector<Line> lines(1);
    auto append = [&](std::vector<Piece>& pieces) {
        Line& line = lines.back();
        for (auto& p : pieces) line.pieces.push_back(std::move(p));
        line.width = widthOf(line.pieces);
    };
    size_t i = 0;
    while (i < glyphs.size()) {
        if (glyphs[i].cp == U'\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // A word (up to a space, or to where a line may end inside a run of
        // Chinese or Japanese) and the spaces that follow it.
        size_t wordEnd = i + 1;
        while (wordEnd < glyphs.size() && !isSpace(wordEnd) &&
               !CanBreakBetween(glyphs[wordEnd - 1].cp, glyphs[wordEnd].cp)) {
            ++wordEnd;
        }
        size_t end = wordEnd;
        while (end < glyphs.size() && glyphs[end].cp == U' ') ++end;
        std::vector<Piece> word = makePieces(i, wordEnd);
        int wordWidth = widthOf(word);
        if (style.wrapWidth > 0 && !lines.back().pieces.empty() && lines.back().width + wordWidth > style.wrapWidth) {
            lines.emplace_back();
        }
        // A word wider than a whole line goes on in pieces, each as long as fits.
        size_t from = i;
        while (style.wrapWidth > 0 && wordWidth > style.wrapWidth && wordEnd - from > 1) {
            size_t cut = from;
            for (size_t k = from + 1; k < wordEnd; ++k) {
                if (!CanCutBetween(glyphs[k - 1].cp, glyphs[k].cp)) continue;
                if (widthOf(makePieces(from, k)) > style.wrapWidth) break;
                cut = k;
            }
            if (cut == from) {
                // Not even one cluster fits: take the first one anyway.
                cut = from + 1;
                while (cut < wordEnd && !CanCutBetween(glyphs[cut - 1].cp, glyphs[cut].cp)) ++cut;
                if (cut == wordEnd) break;
            }
            std::vector<Piece> head = makePieces(from, cut);
            append(head);
            lines.emplace_back();
            from = cut;
            word = makePieces(from, wordEnd);
            wordWidth = widthOf(word);
        }
        std::vector<Piece> spaces = makePieces(wordEnd, end);
        append(word);
        append(spaces);
        i = end;
    }
    for (auto& line : lines) {
        // Trailing spaces do not count for alignment.
        while (!line.pieces.empty() && line.pieces.back().text.find_first_not_of(' ') == std::string::npos) {
            line.pieces.pop_back();
        }
        // Neighbours in the same font and colour are drawn as one, so a line of
        // Chinese is one shaped string, not one per character.
        std::vector<Piece> merged;
        bool changed = false;
        for (auto& p : line.pieces) {
            if (!merged.empty() && merged.back().font == p.font && merged.back().color == p.color) {
                merged.back().text += p.text;
                changed = true;
            } else {
                merged.push_back(std::move(p));
            }
        }
        if (changed) {
            for (auto& p : merged) {
                int h = 0;
                TTF_SetFontScriptName(p.font, ShapingScript(p.text));
                TTF_SizeUTF8(p.font, p.text.c_str(), &p.width, &h);
            }
        }
        line.pieces = std::move(merged);
        line.width = widthOf(line.pieces);
    }
    return lines;
}

std::pair<int, int> TextRenderer::Measure(const std::vector<ColoredRun>& runs, const TextStyle& style) {
    std::string file = PrimaryFile(style);
    if (file.empty()) return {0, 0};
    TTF_Font* primary = Font(file, std::max(1, style.size));
    auto lines = Layout(runs, style, file);
    int width = 0;
    for (const auto& l : lines) width = std::max(width, l.width);
    return {width, static_cast<int>(lines.size()) * TTF_FontLineSkip(primary)};
}

std::vector<std::string> TextRenderer::LineTexts(const std::vector<ColoredRun>& runs, const TextStyle& style) {
    std::string file = PrimaryFile(style);
    if (file.empty()) return {};
    std::vector<std::string> out;
    for (const auto& line : Layout(runs, style, file)) {
        out.emplace_back();
        for (const auto& piece : line.pieces) out.back() += piece.text;
    }
    return out;
}

SDL_Surface* TextRenderer::Render(const std::vector<ColoredRun>& runs, const TextStyle& style) {
    std::string file = PrimaryFile(style);
    if (file.empty()) return nullptr;
    TTF_Font* primary = Font(file, std::max(1, style.size));
    auto lines = Layout(runs, style, file);
    int width = 0;
    for (const auto& l : lines) width = std::max(width, l.width);
    if (width == 0) return nullptr;
    int lineSkip = TTF_FontLineSkip(primary);
    int ascent = TTF_FontAscent(primary);
    int height = static_cast<int>(lines.size()) * lineSkip;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int x = style.align == TextStyle::Align::Left ? 0
                : style.align == TextStyle::Align::Center ? (width - line.width) / 2
                                                          : width - line.width;
        for (const auto& piece : line.pieces) {
            SDL_Color c{ChannelByte(piece.color.r), ChannelByte(piece.color.g), ChannelByte(piece.color.b), ChannelByte(piece.color.a)};
            TTF_SetFontScriptName(piece.font, ShapingScript(piece.text));
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), c)) {
                // Pieces in other fonts sit on the same baseline.
                SDL_Rect dst{x, static_cast<int>(li) * lineSkip + ascent - TTF_FontAscent(piece.font), s->w, s->h};
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(s, nullptr, out, &dst);
                SDL_FreeSurface(s);
            }
            x += piece.width;
        }
    }
    return out;
}

}  // namespace engine
