// Text itemising, font choice, shaping, line breaking, fitting and drawing.
#include "engine/render/text_renderer.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ot.h>
#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>

#include "engine/core/log.h"

namespace engine {

namespace {

// fontconfig is loaded when a renderer first needs a system font (reading
// its configuration and caches is a good part of a cold start, and text in
// the game's own font never needs it), and kept until FcFini, which the last
// renderer to go calls.
int liveRenderers = 0;
bool fontconfigLoaded = false;

// A failed FcInit leaves the flag false, so the next font lookup tries again.
void LoadFontconfig() {
    if (!fontconfigLoaded) fontconfigLoaded = FcInit() == FcTrue;
}

// An empty `file` means nothing was found; FaceFor turns it into nullptr. `index` picks the face
// inside a file that holds several.
struct FontRef {
    std::string file;
    int index = 0;
};

/// The best font fontconfig has for a pattern such as "sans-serif".
FontRef Match(const char* family) {
    LoadFontconfig();
    FontRef ref;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (pattern == nullptr) return ref;
    // Both substitutions have to come before the match: they add the configuration's aliases and
    // the defaults that FcFontMatch expects in a pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        int index = 0;
        // The path belongs to `match`, so it is copied into `ref` before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) ref.file = reinterpret_cast<char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) ref.index = index;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return ref;
}

/// The system font that has all of `chars`, in fontconfig's order of
/// preference; when none has them all, the one that has the most.
FontRef MatchCovering(const std::u32string& chars) {
    LoadFontconfig();
    FontRef best;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr) return best;
    FcCharSet* wanted = FcCharSetCreate();
    for (char32_t c : chars) FcCharSetAddChar(wanted, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse keeps the fonts that add no characters beyond earlier ones, so the list is complete.
    // The order is fontconfig's preference, which the loop below relies on.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    size_t bestCount = 0;
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
        FcCharSet* has = nullptr;
        FcChar8* path = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch) continue;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
        size_t count = 0;
        for (char32_t c : chars) count += FcCharSetHasChar(has, c) ? 1 : 0;
        // Strictly greater, so of two fonts with equal coverage the preferred, earlier one stays.
        // With 3 characters wanted and fonts that have 2, 2 and 3, the first is taken, the second
        // passed over and the third ends the search. When no font has even one, `best` stays
        // empty.
        if (count > bestCount) {
            bestCount = count;
            best.file = reinterpret_cast<char*>(path);
            int index = 0;
            best.index = FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
            if (count == chars.size()) break;
        }
    }
    if (set != nullptr) FcFontSetDestroy(set);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return best;
}

/// Characters no font needs to have: line ends, joiners, variation selectors.
bool IsIgnorable(char32_t cp) {
    return cp == U'\n' || cp == U'\r' || cp == U'\t' || cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0x2060 ||
           cp == 0xFEFF || (cp >= 0xFE00 && cp <= 0xFE0F);
}

// The ideographic and the no-break space count too, so they are trimmed from a line's end like a
// plain space.
bool IsSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0x00A0; }

/// A virama joins the next letter into a conjunct: no cut after it.
bool JoinsNext(char32_t cp) { return cp == 0x094D || cp == 0x09CD || cp == 0x200D; }

constexpr char32_t ELLIPSIS = 0x2026;

/// Right to left for Arabic, Hebrew and their kin; left to right otherwise.
hb_direction_t DirectionOf(hb_script_t script) {
    // Scripts that may run either way give HB_DIRECTION_INVALID, which is why everything but a
    // definite right to left becomes left to right.
    return hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL ? HB_DIRECTION_RTL : HB_DIRECTION_LTR;
}

// From 1/64 pixel to whole pixels, rounded up: 64 gives 1, 65 gives 2.
int CeilPixels(int v26) { return (v26 + 63) >> 6; }

}  // namespace

// One font file at one pixel size, opened twice: `hb` shapes and measures, `ft` draws. It has no
// destructor of its own; Impl, which owns it through `sized`, releases both handles.
struct TextRenderer::Face {
    std::string file;
    int size = 0;
    hb_font_t* hb = nullptr;
    FT_Face ft = nullptr;
    int ascent = 0;  // pixels
    // Positive downwards: FaceFor turns the sign of HarfBuzz's descender round.
    int descent = 0;
    int lineSkip = 0;

    // Glyph 0 is the font's missing-glyph shape, so a character mapped to it counts as absent.
    bool Has(char32_t cp) const {
        hb_codepoint_t glyph = 0;
        return hb_font_get_nominal_glyph(hb, cp, &glyph) && glyph != 0;
    }
};

// One line ready to draw. Glyphs stand in drawing order, and their `face` pointers borrow from
// Impl::sized, so a line must not outlive the renderer.
struct TextRenderer::Line {
    struct Glyph {
        Face* face;
        unsigned id;
        int x;  // 1/64 pixel from the line's start
        int y;  // up from the baseline
        // Includes the widening of bold glyphs, so adding up advances gives the line's width.
        int advance;
        Color color;
        bool bold;
        bool italic;
        size_t cluster;  // the first character it draws, in `text`
    };
    std::vector<Glyph> glyphs;
    int width = 0;        // 1/64 pixel
    std::u32string text;  // the characters shown
};

// The result of laying a text out at one size. When `primary` is nullptr no font could be opened
// and there are no lines; callers test that before they use the rest.
struct TextRenderer::Layout {
    std::vector<Line> lines;
    Face* primary = nullptr;
    int size = 0;
    int ascent = 0;
    int lineSkip = 0;
    bool cut = false;      // cut behind an ellipsis
    bool wordCut = false;  // a word was broken between its letters
    int Width() const {
        int w = 0;
        for (const auto& l : lines) w = std::max(w, CeilPixels(l.width));
        return w;
    }
    // Empty lines count as well, each with the full line skip.
    int Height() const { return static_cast<int>(lines.size()) * lineSkip; }
};

// The font caches, kept until the renderer goes. Entries are not removed earlier, which is what
// lets layouts and callers hold plain Face pointers. Failures are cached like successes, so a font
// that cannot be opened is tried once.
struct TextRenderer::Impl {
    FT_Library ft = nullptr;
    std::map<std::string, hb_blob_t*> blobs;  // nullptr: the file does not open
    std::map<std::pair<std::string, int>, hb_face_t*> faces;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<Face>> sized;  // nullptr: cannot be opened
    // The key is the sorted set of characters wanted, without repeats.
    std::map<std::u32string, FontRef> fallbacks;
    std::optional<FontRef> defaultFont;  // looked up when first needed
    std::unique_ptr<icu::BreakIterator> lineBreaks;
    std::unique_ptr<icu::BreakIterator> graphemes;
    hb_buffer_t* buffer = nullptr;

    // The order matters: FreeType faces read straight from the blobs' memory and belong to the
    // library, so they go before the blobs and before FT_Done_FreeType.
    ~Impl() {
        for (auto& [key, face] : sized) {
            if (!face) continue;
            hb_font_destroy(face->hb);
            FT_Done_Face(face->ft);
        }
        for (auto& [key, face] : faces) hb_face_destroy(face);
        for (auto& [key, blob] : blobs) {
            if (blob != nullptr) hb_blob_destroy(blob);
        }
        if (buffer != nullptr) hb_buffer_destroy(buffer);
        if (ft != nullptr) FT_Done_FreeType(ft);
    }
};

// Turns UTF-8 into code points and never fails. A byte that starts no complete sequence becomes
// U+FFFD and decoding resumes at the very next byte, so one bad byte does not swallow the text
// behind it. A text that ends after E2 82 gives two replacement characters.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of bytes that follow, -1 for one that cannot
        // lead. For E2 80 A6 that is 2, and the value grows from 0x02 to 0x80 to 0x2026.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // The whole sequence must lie inside the text before the loop reads its later bytes.
        bool ok = extra >= 0 && i + extra < text.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + k]);
            ok = (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3F);
        }
        // Surrogate halves and values above 0x10FFFF are not characters, even when their bytes are
        // well formed; HarfBuzz and ICU are handed the result as UTF-32.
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

// The reverse of DecodeUtf8, for one code point that is taken to be valid. The value's size picks
// one to four bytes: 0x2026 lies below 0x10000 and gives E2 80 A6.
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

// Nothing here throws on a library's failure. Without FreeType, FaceFor finds no font and no text
// is drawn; without either of ICU's iterators, LayOutAt falls back to its own simple breaking.
TextRenderer::TextRenderer() : impl(std::make_unique<Impl>()) {
    ++liveRenderers;
    if (FT_Init_FreeType(&impl->ft) != 0) impl->ft = nullptr;
    impl->buffer = hb_buffer_create();
    UErrorCode status = U_ZERO_ERROR;
    impl->lineBreaks.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) impl->lineBreaks.reset();
    status = U_ZERO_ERROR;
    impl->graphemes.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) impl->graphemes.reset();
    if (!impl->lineBreaks || !impl->graphemes)
        Log::Warning("ICU's break iterators are missing; lines end at spaces only");
}

// The count lets FcFini wait for the last renderer, since fontconfig's state is shared by the
// whole process. Clearing the flag lets a renderer made later load it again.
TextRenderer::~TextRenderer() {
    impl.reset();
    if (--liveRenderers == 0 && fontconfigLoaded) {
        FcFini();
        fontconfigLoaded = false;
    }
}

// Looks up or opens a font file at a pixel size. The blob is shared by all sizes and indices of a
// file and the HarfBuzz face by all its sizes; just the sized font and the FreeType face are made
// per size. Returns nullptr when the font cannot be used; the pointer stays valid as long as the
// renderer.
TextRenderer::Face* TextRenderer::FaceFor(const std::string& file, int index, int size) {
    auto key = std::make_tuple(file, index, size);
    if (auto it = impl->sized.find(key); it != impl->sized.end()) return it->second.get();
    // The slot is made before anything can fail, so each early return leaves a nullptr behind that
    // answers the next request. The reference stays good because a std::map does not move its
    // elements.
    std::unique_ptr<Face>& slot = impl->sized[key];
    if (file.empty() || impl->ft == nullptr) return nullptr;
    auto blobIt = impl->blobs.find(file);
    if (blobIt == impl->blobs.end()) {
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
        if (blob == nullptr) Log::Warning("cannot open font " + file);
        blobIt = impl->blobs.emplace(file, blob).first;
    }
    hb_blob_t* blob = blobIt->second;
    if (blob == nullptr) return nullptr;
    hb_face_t*& hbFace = impl->faces[{file, index}];
    if (hbFace == nullptr) hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    // HarfBuzz hands back an empty face instead of an error for data or an index it cannot use, so
    // the glyph count is the test.
    if (hb_face_get_glyph_count(hbFace) == 0) {
        return nullptr;
    }
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    FT_Face ft = nullptr;
    // FreeType does not copy this memory: the blob has to live until FT_Done_Face.
    if (FT_New_Memory_Face(impl->ft, reinterpret_cast<const FT_Byte*>(data), static_cast<FT_Long>(length), index,
                           &ft) != 0) {
        Log::Warning("cannot read font " + file);
        return nullptr;
    }
    FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(size));
    auto face = std::make_unique<Face>();
    face->file = file;
    face->size = size;
    face->ft = ft;
    face->hb = hb_font_create(hbFace);
    // With 64 units to the pixel HarfBuzz measures in the same 1/64 pixel as FreeType: at size 16
    // an em is 1024 units.
    hb_font_set_scale(face->hb, size * 64, size * 64);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(face->hb, &extents);
    face->ascent = CeilPixels(extents.ascender);
    face->descent = CeilPixels(-extents.descender);
    // The gap is rounded to the nearest pixel, 40/64 to 1 and 31/64 to 0, and a negative one is
    // ignored.
    face->lineSkip = face->ascent + face->descent + std::max(0, (extents.line_gap + 32) >> 6);
    slot = std::move(face);
    return slot.get();
}

// Tries the style's own font, then the system's sans-serif. The system font is looked up once and
// remembered even when nothing was found, and the error is logged once per renderer, since this
// runs for each layout.
TextRenderer::Face* TextRenderer::Primary(const TextStyle& style, int size) {
    if (Face* f = FaceFor(style.fontFile, 0, size)) return f;
    if (!impl->defaultFont) impl->defaultFont = Match("sans-serif");
    if (Face* f = FaceFor(impl->defaultFont->file, impl->defaultFont->index, size)) return f;
    if (!reportedNoFont) {
        reportedNoFont = true;
        Log::Error("no font can be opened; text is not drawn");
    }
    return nullptr;
}

// Finds one font for a whole run of characters. The answer may lack some of them, when no font has
// them all, or be nullptr, when none can be opened; the caller then stays with the primary font.
TextRenderer::Face* TextRenderer::FallbackFor(const std::u32string& chars, int size, Face* previous) {
    auto coversAll = [&](Face* f) {
        return f != nullptr && std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return f->Has(c); });
    };
    // Keeping the font of the run before, when it will do, stops a text from changing typeface
    // between words and saves a search.
    if (coversAll(previous)) return previous;
    std::u32string key = chars;
    // Sorted and without repeats, so runs of the same letters share one entry: "baab" and "ab"
    // both become "ab".
    std::sort(key.begin(), key.end());
    key.erase(std::unique(key.begin(), key.end()), key.end());
    auto it = impl->fallbacks.find(key);
    if (it == impl->fallbacks.end()) it = impl->fallbacks.emplace(key, MatchCovering(key)).first;
    return FaceFor(it->second.file, it->second.index, size);
}

// Shares the `fallbacks` cache with FallbackFor under a key of one character. The size 16 is of no
// consequence, as a font's characters do not depend on it.
std::string TextRenderer::FallbackFontFor(char32_t codepoint) {
    std::u32string key(1, codepoint);
    auto it = impl->fallbacks.find(key);
    if (it == impl->fallbacks.end()) it = impl->fallbacks.emplace(key, MatchCovering(key)).first;
    // A font that has not even this one character is no fallback for it.
    Face* f = FaceFor(it->second.file, it->second.index, 16);
    return f != nullptr && f->Has(codepoint) ? it->second.file : "";
}

// Goes from `fontFile` straight to the fallback search, without the default font that Primary
// would try in between. Empty when no font has the character.
std::string TextRenderer::FontFileFor(const std::string& fontFile, int size, char32_t codepoint) {
    Face* primary = FaceFor(fontFile, 0, std::max(1, size));
    if (primary != nullptr && primary->Has(codepoint)) return fontFile;
    return FallbackFontFor(codepoint);
}

namespace {

/// A glyph's colour (red, green, blue, alpha, each 0 to 1) at `coverage`
/// (1 to 255) laid over the pixel `d`, both unpremultiplied ARGB.
Uint32 Over(Uint32 d, unsigned char coverage, const std::array<float, 4>& colour) {
    // Source over destination: the glyph's alpha is scaled by coverage, and what it leaves
    // uncovered lets the old pixel through.
    float sa = coverage / 255.0f * colour[3];
    float da = ((d >> 24) & 0xFF) / 255.0f;
    float oa = sa + da * (1 - sa);
    // The sum is weighted by alpha, so dividing by `oa` brings it back to an unpremultiplied
    // colour. White at alpha 0.5 and coverage 255 over opaque black: (1 * 0.5 + 0) / 1 * 255
    // rounds to 128 in each channel, and alpha stays 255.
    auto mix = [&](float s, int shift) {
        float dc = ((d >> shift) & 0xFF) / 255.0f;
        return static_cast<Uint32>(std::lround((s * sa + dc * da * (1 - sa)) / oa * 255.0f));
    };
    return (static_cast<Uint32>(std::lround(oa * 255.0f)) << 24) | (mix(colour[0], 16) << 16) |
           (mix(colour[1], 8) << 8) | mix(colour[2], 0);
}

/// A paragraph: its characters, each with the index of the run it came from,
/// its script and its font, and where a word may be cut.
struct Paragraph {
    // `run`, `script` and `face` run parallel to `text`, one entry per character; `cutOk` has one
    // more, for the end.
    std::u32string text;
    std::vector<int> run;
    std::vector<hb_script_t> script;
    std::vector<TextRenderer::Face*> face;
    std::vector<bool> cutOk;  // before character i: between letters, not after a virama
};

}  // namespace

// Lays the text out at exactly `size`: split into paragraphs, give characters scripts and fonts,
// measure, break into lines, and shape each line for good. `allowCut` lets a word wider than the
// line be broken between letters; `ellipsis` shortens what does not fit the box. With both false
// the result may overflow, which LayOut uses to test a size.
TextRenderer::Layout TextRenderer::LayOutAt(const std::vector<ColoredRun>& runs, const TextStyle& style, int size,
                                            bool allowCut, bool ellipsis) {
    Layout layout;
    layout.size = size;
    layout.primary = Primary(style, size);
    if (layout.primary == nullptr) return layout;
    Face* primary = layout.primary;

    // Starting with one paragraph gives an empty text one empty line. A line end opens a new
    // paragraph and is not stored, so "a\n" makes two lines, and a paragraph may span several
    // runs.
    std::vector<Paragraph> paragraphs(1);
    for (size_t r = 0; r < runs.size(); ++r) {
        for (char32_t cp : DecodeUtf8(runs[r].text)) {
            if (cp == U'\n') {
                paragraphs.emplace_back();
                continue;
            }
            paragraphs.back().text += cp;
            paragraphs.back().run.push_back(static_cast<int>(r));
        }
    }

    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::set<Face*> used{primary};
    // Colour is left out on purpose: a change of colour inside a word must not split it, or
    // ligatures and joined letters would break there.
    auto sameStyle = [&](const Paragraph& p, size_t i, size_t j) {
        return runs[p.run[i]].bold == runs[p.run[j]].bold && runs[p.run[i]].italic == runs[p.run[j]].italic;
    };

    // Scripts and fonts of a paragraph's characters. Characters common to all
    // scripts (spaces, digits, punctuation) and combining marks join the run
    // around them. A run takes the primary font when it has every character,
    // else one fallback for the whole run.
    auto itemise = [&](Paragraph& p) {
        size_t n = p.text.size();
        p.script.assign(n, HB_SCRIPT_INVALID);
        p.face.assign(n, primary);
        hb_script_t last = HB_SCRIPT_INVALID;
        for (size_t i = 0; i < n; ++i) {
            hb_script_t s = hb_unicode_script(unicode, p.text[i]);
            bool neutral = s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
            // The first pass carries the last letter's script forward. In "12 ab" the first three
            // characters have none yet and stay invalid until the backward pass gives them Latin;
            // a paragraph without letters ends up as common throughout.
            if (!neutral) last = s;
            p.script[i] = neutral ? last : s;
        }
        // Neutral characters before the first letter take the first letter's script.
        hb_script_t next = HB_SCRIPT_COMMON;
        for (size_t i = n; i-- > 0;) {
            if (p.script[i] == HB_SCRIPT_INVALID) {
                p.script[i] = next;
            } else {
                next = p.script[i];
            }
        }
        Face* previousFallback = nullptr;
        size_t begin = 0;
        while (begin < n) {
            size_t end = begin + 1;
            while (end < n && p.script[end] == p.script[begin] && sameStyle(p, begin, end)) ++end;
            std::u32string chars;
            for (size_t i = begin; i < end; ++i) {
                // Left out of the test, so that a joiner or variation selector the font lacks does
                // not send the whole run to a fallback.
                if (!IsIgnorable(p.text[i])) chars += p.text[i];
            }
            Face* face = primary;
            if (!std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return primary->Has(c); })) {
                // With no fallback the run stays in the primary font, which shows its
                // missing-glyph shape.
                if (Face* fallback = FallbackFor(chars, size, previousFallback)) {
                    face = fallback;
                    previousFallback = fallback;
                }
            }
            for (size_t i = begin; i < end; ++i) p.face[i] = face;
            // Collected over the whole text: the line height below has to make room for each of
            // these fonts.
            used.insert(face);
            begin = end;
        }
    };

    // The extra width of bold letters, a twentieth of the size but at least one pixel: size 16
    // gives 51, raised to 64, and size 40 gives 128, two pixels. Render thickens outlines by the
    // same formula; change both together or bold glyphs no longer match their advances.
    int strength = std::max(64, size * 64 / 20);
    // Shapes characters [a, b) of `p` as one line, HarfBuzz seeing no context
    // outside it; `extra` (the ellipsis) follows in the font and style of the
    // last character.
    auto shapeLine = [&](const Paragraph& p, size_t a, size_t b, char32_t extra = 0) {
        Line line;
        // Working on copies makes all indices count from the line's start, so a glyph's `cluster`
        // points into Line::text.
        std::u32string text = p.text.substr(a, b - a);
        std::vector<int> runOf(p.run.begin() + static_cast<ptrdiff_t>(a), p.run.begin() + static_cast<ptrdiff_t>(b));
        std::vector<hb_script_t> script(p.script.begin() + static_cast<ptrdiff_t>(a),
                                        p.script.begin() + static_cast<ptrdiff_t>(b));
        std::vector<Face*> face(p.face.begin() + static_cast<ptrdiff_t>(a), p.face.begin() + static_cast<ptrdiff_t>(b));
        if (extra != 0) {
            // The character the ellipsis takes after: the last one shown, or, when the line has
            // been cut down to nothing, the one at its start. An empty paragraph has neither and
            // falls back to run 0, common script and the primary font.
            size_t from = b > a ? b - 1 : (a < p.text.size() ? a : 0);
            text += extra;
            runOf.push_back(p.run.empty() ? 0 : p.run[from]);
            script.push_back(p.script.empty() ? HB_SCRIPT_COMMON : p.script[from]);
            Face* f = p.face.empty() ? primary : p.face[from];
            face.push_back(f->Has(extra) ? f : primary);
        }
        int pen = 0;
        size_t n = text.size();
        size_t begin = 0;
        while (begin < n) {
            size_t end = begin + 1;
            // HarfBuzz shapes one font, script and direction at a time, so the line is cut into
            // stretches in which these and the style stay the same.
            while (end < n && face[end] == face[begin] && script[end] == script[begin] &&
                   runs[runOf[end]].bold == runs[runOf[begin]].bold &&
                   runs[runOf[end]].italic == runs[runOf[begin]].italic) {
                ++end;
            }
            hb_buffer_t* buffer = impl->buffer;
            hb_buffer_reset(buffer);
            // The whole line is passed with the stretch marked inside it, so letters at its edges
            // still join with their neighbours. It also makes cluster values indices into the
            // whole line.
            hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(n),
                                static_cast<unsigned>(begin), static_cast<int>(end - begin));
            hb_buffer_set_script(buffer, script[begin]);
            hb_buffer_set_direction(buffer, DirectionOf(script[begin]));
            // Script and direction are already set, so this fills in just the language.
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(face[begin]->hb, buffer, nullptr, 0);
            unsigned count = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            const ColoredRun& run = runs[runOf[begin]];
            for (unsigned g = 0; g < count; ++g) {
                // A ligature reports its first character, so it is drawn in that character's
                // colour.
                size_t charIndex = std::min<size_t>(info[g].cluster, n - 1);
                int advance = pos[g].x_advance;
                // Combining marks have no advance and must not gain one, or they would push the
                // next letter away.
                if (run.bold && advance != 0) advance += strength;
                line.glyphs.push_back({face[begin], info[g].codepoint, pen + pos[g].x_offset, pos[g].y_offset, advance,
                                       runs[runOf[charIndex]].color, run.bold, run.italic, charIndex});
                pen += advance;
            }
            begin = end;
        }
        line.width = pen;
        line.text = std::move(text);
        return line;
    };

    std::vector<std::pair<size_t, std::pair<size_t, size_t>>> spans;  // each line's paragraph and characters
    for (size_t pi = 0; pi < paragraphs.size(); ++pi) {
        Paragraph& p = paragraphs[pi];
        size_t n = p.text.size();
        p.cutOk.assign(n + 1, false);
        // An empty paragraph still takes a line. Its empty span keeps `spans` in step with
        // `layout.lines`, which the ellipsis code indexes together.
        if (n == 0) {
            layout.lines.emplace_back();
            spans.push_back({pi, {0, 0}});
            continue;
        }
        itemise(p);

        // Each character's share of the paragraph's width: a cluster's advance
        // goes to its first character.
        std::vector<int> advance(n, 0);
        // Shaping once and adding up shares is far cheaper than shaping each candidate line. The
        // shares just decide where to break; the width of a finished line comes from its own
        // shaping.
        for (const auto& g : shapeLine(p, 0, n).glyphs) advance[g.cluster] += g.advance;
        // The end of [a, b) without trailing spaces. They neither count towards a line's width nor
        // are drawn, so a space may hang over the wrap width.
        auto trimmed = [&](size_t a, size_t b) {
            while (b > a && IsSpace(p.text[b - 1])) --b;
            return b;
        };
        auto width = [&](size_t a, size_t b) {
            int w = 0;
            for (size_t i = a; i < trimmed(a, b); ++i) w += advance[i];
            return w;
        };

        // Where lines may end, from ICU's line breaker (UAX #14 with Thai's dictionary).
        std::vector<size_t> breaks;
        icu::UnicodeString u16 =
            icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(p.text.data()), static_cast<int32_t>(n));
        // ICU counts UTF-16 units while this code counts characters. For "a", one character above
        // U+FFFF, "b" there are 4 units and the table is 0, 1, 3, 2, 3: the second half of the
        // pair and the end keep the preset n, here 3.
        std::vector<size_t> toChar(static_cast<size_t>(u16.length()) + 1, n);
        for (int32_t i = 0, c = 0; i < u16.length(); i = u16.moveIndex32(i, 1), ++c) {
            toChar[static_cast<size_t>(i)] = static_cast<size_t>(c);
        }
        if (impl->lineBreaks && impl->graphemes) {
            impl->lineBreaks->setText(u16);
            // next() passes over the boundary at 0 and ends with the one at the text's end, so the
            // last break is n.
            for (int32_t b = impl->lineBreaks->next(); b != icu::BreakIterator::DONE; b = impl->lineBreaks->next()) {
                breaks.push_back(toChar[static_cast<size_t>(b)]);
            }
            impl->graphemes->setText(u16);
            for (int32_t b = impl->graphemes->first(); b != icu::BreakIterator::DONE; b = impl->graphemes->next()) {
                size_t c = toChar[static_cast<size_t>(b)];
                // ICU finds the borders between whole letters with their marks; those behind a
                // virama or joiner are struck out, which keeps conjuncts in one piece.
                p.cutOk[c] = c == 0 || c == n || !JoinsNext(p.text[c - 1]);
            }
        } else {
            // Without ICU a line may end where a space is followed by something else: "ab cd"
            // gives breaks at 3 and 5. Words may then be cut at each character.
            for (size_t i = 1; i < n; ++i) {
                if (IsSpace(p.text[i - 1]) && !IsSpace(p.text[i])) breaks.push_back(i);
                p.cutOk[i] = true;
            }
            breaks.push_back(n);
            p.cutOk[0] = p.cutOk[n] = true;
        }

        int limit = style.wrapWidth * 64;
        // Shapes the line for good and records the span without trailing spaces, so a later cut
        // starts from the last character shown.
        auto emit = [&](size_t a, size_t b) {
            layout.lines.push_back(shapeLine(p, a, trimmed(a, b)));
            spans.push_back({pi, {a, trimmed(a, b)}});
        };
        size_t start = 0;
        size_t lastFit = 0;  // the furthest break that fits on the current line; 0: none yet
        size_t k = 0;
        // Greedy filling. For "ab cd ef", 10 pixels a character and a wrap width of 50, the breaks
        // are 3, 6 and 8: up to 3 is 20 and up to 6 is 50 without the space, both fit, up to 8 is
        // 80. So "ab cd" is emitted and "ef" starts the next line.
        while (k < breaks.size()) {
            size_t b = breaks[k];
            if (style.wrapWidth <= 0 || width(start, b) <= limit) {
                lastFit = b;
                ++k;
                continue;
            }
            // `k` stays where it is, so the break that did not fit is tried again on the new line.
            if (lastFit > start) {
                emit(start, lastFit);
                start = lastFit;
                lastFit = 0;
                continue;
            }
            // One word wider than the line: cut it between letters, as many as fit.
            layout.wordCut = true;
            // Without trailing spaces, so a cut never leaves a line of spaces alone.
            size_t end = trimmed(start, b);
            size_t cut = start;
            for (size_t c = start + 1; allowCut && c < end; ++c) {
                if (!p.cutOk[c]) continue;
                if (width(start, c) > limit) break;
                cut = c;
            }
            if (cut == start) {
                // Not even one letter fits: it takes a line of its own.
                cut = start + 1;
                while (cut < end && !p.cutOk[cut]) ++cut;
            }
            // The word stays whole, because cutting is not allowed or it is a single letter too
            // wide for the line. Accepting `b` although it is too wide moves the loop on;
            // otherwise it would meet the same break forever.
            if (!allowCut || cut >= end) {
                lastFit = b;
                ++k;
                continue;
            }
            // The rest of the word starts the next line and meets the same break again, so a long
            // word is cut as often as needed.
            emit(start, cut);
            start = cut;
            lastFit = 0;
        }
        // The loop emits a line when a later break does not fit, so the last line is still waiting
        // here.
        if (start < n) emit(start, n);
    }

    int ascent = 0;
    int descent = 0;
    for (Face* f : used) {
        ascent = std::max(ascent, f->ascent);
        descent = std::max(descent, f->descent);
    }
    // One ascent and one skip for the whole text keep the baselines evenly spaced, even when just
    // one line uses a taller fallback font.
    layout.ascent = ascent;
    layout.lineSkip = std::max(primary->lineSkip, ascent + descent);
    if (!ellipsis) return layout;

    // What does not fit the box is cut: the lines below it go, and the last
    // line kept, like a line too wide for a text that does not wrap, ends in
    // an ellipsis after as many whole letters as fit.
    int maxWidth = style.boxWidth > 0 ? style.boxWidth * 64 : (style.wrapWidth > 0 ? style.wrapWidth * 64 : 0);
    size_t maxLines = layout.lines.size();
    if (style.boxHeight > 0) {
        // Whole lines that fit: a box of 50 with a skip of 20 keeps 2. At least one line is kept,
        // even in a lower box.
        maxLines = std::max<size_t>(1, static_cast<size_t>(style.boxHeight / std::max(1, layout.lineSkip)));
        if (layout.lineSkip > style.boxHeight) layout.cut = true;  // not even one line fits: it is clipped
    }
    bool dropped = layout.lines.size() > maxLines;
    // `dropped` has to be worked out before this. `spans` keeps its extra entries, which does no
    // harm as the lines left are the first ones.
    layout.lines.resize(std::min(maxLines, layout.lines.size()));
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        bool last = i + 1 == layout.lines.size();
        bool tooWide = maxWidth > 0 && layout.lines[i].width > maxWidth;
        if (!tooWide && !(last && dropped)) continue;
        layout.cut = true;
        const Paragraph& p = paragraphs[spans[i].first];
        size_t a = spans[i].second.first;
        size_t b = spans[i].second.second;
        Line line = shapeLine(p, a, b, ELLIPSIS);
        // The line is shaped anew after each step, since letters can change shape and width at a
        // cut. From "hello wo" it tries "hello w" next and then "hello", as the space goes too. At
        // b == a the ellipsis stands alone, even if it is wider than the box.
        while (b > a && maxWidth > 0 && line.width > maxWidth) {
            --b;
            while (b > a && !p.cutOk[b]) --b;
            while (b > a && IsSpace(p.text[b - 1])) --b;
            line = shapeLine(p, a, b, ELLIPSIS);
        }
        layout.lines[i] = std::move(line);
    }
    return layout;
}

// Picks the size. Without a box the style's size is used as it is. With one, words stay whole
// while the full size and then smaller ones are tried; breaking words and the ellipsis are the
// last resort.
TextRenderer::Layout TextRenderer::LayOut(const std::vector<ColoredRun>& runs, const TextStyle& style) {
    int size = std::max(1, style.size);
    bool boxed = style.boxWidth > 0 || style.boxHeight > 0;
    auto fits = [&](const Layout& l) {
        // Set also when cutting was not allowed and a word was merely too wide for the line, so
        // such a size counts as too large.
        if (l.wordCut) return false;
        if (style.boxWidth > 0 && l.Width() > style.boxWidth) return false;
        if (style.boxHeight > 0 && l.Height() > style.boxHeight) return false;
        return true;
    };
    if (!boxed) return LayOutAt(runs, style, size, true, false);
    Layout layout = LayOutAt(runs, style, size, false, false);
    if (layout.primary == nullptr || fits(layout)) return layout;

    // Without a minimum size the range below is empty, and a text that does not fit goes straight
    // to the last resort at full size.
    int smallest = style.minSize > 0 ? std::min(style.minSize, size) : size;
    // The largest size that fits, by halving the range: a smaller size never needs more room.
    int lo = smallest;
    // The full size has already failed. With sizes 10 to 29 left and 22 the largest that fits, the
    // search tries 19, 24, 21, 22 and 23.
    int hi = size - 1;
    int found = 0;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (fits(LayOutAt(runs, style, mid, false, false))) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (found > 0) return LayOutAt(runs, style, found, false, false);
    // At the smallest size a word may break between letters, and what still
    // does not fit is cut.
    return LayOutAt(runs, style, smallest, true, true);
}

std::pair<int, int> TextRenderer::Measure(const std::vector<ColoredRun>& runs, const TextStyle& style) {
    TextFit fit = Fit(runs, style);
    return {fit.width, fit.height};
}

// Lays the text out afresh, as Measure, Shape, LineTexts and Render each do; just the fonts are
// cached between calls. All zero or default when no font can be opened.
TextFit TextRenderer::Fit(const std::vector<ColoredRun>& runs, const TextStyle& style) {
    Layout layout = LayOut(runs, style);
    if (layout.primary == nullptr) return {};
    return {layout.size, layout.Width(), layout.Height(), layout.cut};
}

// Positions are in 1/64 pixel from each line's start; alignment is not applied.
std::vector<std::vector<ShapedGlyph>> TextRenderer::Shape(const std::vector<ColoredRun>& runs, const TextStyle& style) {
    std::vector<std::vector<ShapedGlyph>> out;
    for (const Line& line : LayOut(runs, style).lines) {
        out.emplace_back();
        for (const auto& g : line.glyphs) out.back().push_back({g.face->file, g.id, g.x, g.y, g.advance});
    }
    return out;
}

// The lines as shown: without the spaces trimmed at their ends, and with the ellipsis where one
// was added.
std::vector<std::string> TextRenderer::LineTexts(const std::vector<ColoredRun>& runs, const TextStyle& style) {
    std::vector<std::string> out;
    for (const Line& line : LayOut(runs, style).lines) {
        out.emplace_back();
        for (char32_t c : line.text) out.back() += EncodeUtf8(c);
    }
    return out;
}

// Draws the text into a new surface the caller has to free. nullptr means there is nothing to
// draw, no font or no width, or no surface could be made; `fit` is filled in before those returns.
SDL_Surface* TextRenderer::Render(const std::vector<ColoredRun>& runs, const TextStyle& style, TextFit* fit) {
    Layout layout = LayOut(runs, style);
    if (fit != nullptr)
        *fit =
            layout.primary == nullptr ? TextFit{} : TextFit{layout.size, layout.Width(), layout.Height(), layout.cut};
    if (layout.primary == nullptr) return nullptr;
    bool slanted = false;
    for (const auto& l : layout.lines) {
        for (const auto& g : l.glyphs) slanted = slanted || g.italic;
    }
    int width = layout.Width();
    if (width == 0) return nullptr;
    int slack = slanted ? layout.size / 4 : 0;  // a slanted last letter leans out past its advance
    int height = layout.Height();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width + slack, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;  // SDL hands a new surface over cleared to zero: transparent
    auto* pixels = static_cast<Uint32*>(out->pixels);
    // The pitch is in bytes, the index below in pixels.
    int stride = out->pitch / 4;
    int strength = std::max(64, layout.size * 64 / 20);
    // Moves each point right by 0x3400 / 0x10000, about 0.2, of its height above the baseline: 4
    // pixels at a height of 20, within the slack of 5 for that size.
    const FT_Matrix slant{0x10000, 0x3400, 0, 0x10000};
    // The table serves one colour at a time and is rebuilt when a glyph has another. Entry 0 is
    // unused, as pixels without coverage are skipped.
    std::array<Uint32, 256> onEmpty{};
    std::array<float, 4> onEmptyColour{};
    bool onEmptyMade = false;

    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const Line& line = layout.lines[li];
        int lineWidth = CeilPixels(line.width);
        // Aligned within the widest line; the slack for slanted letters is left out, so italics do
        // not shift the text.
        int x0 = style.align == TextStyle::Align::Left     ? 0
                 : style.align == TextStyle::Align::Center ? (width - lineWidth) / 2
                                                           : width - lineWidth;
        int baseline = static_cast<int>(li) * layout.lineSkip + layout.ascent;
        for (const auto& g : line.glyphs) {
            FT_Face ft = g.face->ft;
            // Embedded bitmaps are refused because they could be neither thickened nor slanted.
            // Light hinting adjusts heights and leaves horizontal positions as shaped. A glyph
            // that does not load is skipped and the rest still drawn.
            if (FT_Load_Glyph(ft, g.id, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) continue;
            FT_GlyphSlot slot = ft->glyph;
            int x = x0 * 64 + g.x;
            int y = g.y;
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                // Thickened first and slanted second; the shift comes last, so that the slant does
                // not act on it.
                if (g.bold) FT_Outline_Embolden(&slot->outline, strength);
                if (g.italic) FT_Outline_Transform(&slot->outline, &slant);
                // The fraction of a pixel goes into the outline, so glyphs sit where they were shaped.
                FT_Outline_Translate(&slot->outline, x & 63, y & 63);
            }
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
            const FT_Bitmap& bitmap = slot->bitmap;
            if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
            // The whole pixels; the remaining 1/64 parts are already in the outline. x = 200
            // splits into 3 pixels and 8/64, and x = -10 into -1 pixel and 54/64.
            int left = (x >> 6) + slot->bitmap_left;
            // Heights count upwards from the baseline, rows downwards: with the baseline at 20 and
            // a bitmap top of 12, drawing starts at row 8.
            int top = baseline - ((y >> 6) + slot->bitmap_top);
            // Clamped because a channel above 1 would spill into the next one's bits when Over
            // packs the pixel.
            const std::array<float, 4> colour{std::clamp(g.color.r, 0.0f, 1.0f), std::clamp(g.color.g, 0.0f, 1.0f),
                                              std::clamp(g.color.b, 0.0f, 1.0f), std::clamp(g.color.a, 0.0f, 1.0f)};
            // Most of a glyph lands on pixels nothing covers yet: those take
            // the colour at each coverage from a table, worked out once per colour.
            if (!onEmptyMade || colour != onEmptyColour) {
                for (int v = 1; v < 256; ++v) onEmpty[v] = Over(0, static_cast<unsigned char>(v), colour);
                onEmptyColour = colour;
                onEmptyMade = true;
            }
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                int py = top + static_cast<int>(row);
                // Ink may reach beyond the measured box, so each pixel is clipped to the surface.
                if (py < 0 || py >= out->h) continue;
                const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    int px = left + static_cast<int>(col);
                    if (px < 0 || px >= out->w || src[col] == 0) continue;
                    Uint32& d = pixels[py * stride + px];
                    // A pixel already drawn on, where glyphs overlap, is blended properly instead
                    // of being replaced.
                    d = d == 0 ? onEmpty[src[col]] : Over(d, src[col], colour);
                }
            }
        }
    }
    return out;
}

}  // namespace engine
