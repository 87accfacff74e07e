// A label on a canvas: UTF-8 text in a font, size, colour and alignment inside
// its rectangle, optionally wrapped and with markup (rich_text.h). The
// renderer draws it and caches the result by Version().
//
// A text stays inside its rectangle: one that does not fit at its size
// shrinks, down to MinFontSize, and wraps where it may (when Wrap is on);
// what still does not fit is cut with an ellipsis, and Overflows() says so.
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component_registry.h"
#include "engine/render/rich_text.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

class Text : public UiGraphic {
public:
    enum class Alignment {
        TopLeft,
        TopCenter,
        TopRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        BottomLeft,
        BottomCenter,
        BottomRight
    };
    enum class Horizontal { Left, Center, Right };
    enum class Vertical { Top, Middle, Bottom };

    /// Used when the font is unset.
    static constexpr const char* DEFAULT_FONT = "fonts/OpenSans-Regular.ttf";

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    /// The authored font; unset means DEFAULT_FONT.
    const AssetRef& Font() const { return font; }
    void SetFont(AssetRef value);
    /// The font file below the asset folder, the default one when unset.
    std::string FontPath() const { return font.IsSet() ? font.path : DEFAULT_FONT; }
    /// In canvas units; the renderer multiplies by the canvas scale.
    int FontSize() const { return fontSize; }
    void SetFontSize(int value);
    /// The smallest size the text may shrink to, to fit its rectangle; 0 (the
    /// default) means DEFAULT_MIN_FONT_SHARE of FontSize. Canvas units.
    int MinFontSize() const { return minFontSize; }
    void SetMinFontSize(int value);
    /// MinFontSize with the default applied, never above FontSize.
    int EffectiveMinFontSize() const;
    static constexpr float DEFAULT_MIN_FONT_SHARE = 0.6f;
    Alignment GetAlignment() const { return alignment; }
    void SetAlignment(Alignment value);
    Horizontal HorizontalAlignment() const { return static_cast<Horizontal>(static_cast<int>(alignment) % 3); }
    Vertical VerticalAlignment() const { return static_cast<Vertical>(static_cast<int>(alignment) / 3); }
    /// Whether lines break at the rectangle's width.
    bool Wrap() const { return wrap; }
    void SetWrap(bool value);
    bool RichText() const { return richText; }
    void SetRichText(bool value);

    /// What to draw: the parsed markup with rich text on, else the whole text
    /// as one run. Cached until the next change.
    const std::vector<TextRun>& Runs() const;
    /// The text as shown, without markup.
    std::string DisplayedText() const { return PlainText(Runs()); }
    /// Grows with every change of what Runs, the font, size, alignment or wrap
    /// depend on, so a drawn texture can be kept until it changes. The colour
    /// is not part of it: draw the glyphs in white and tint them with GetColor().
    unsigned Version() const { return version; }

    /// Whether, when last laid out, the text did not fit its rectangle even at
    /// its smallest size and was cut. Set by whoever lays it out (the renderer).
    bool Overflows() const { return overflows; }
    void SetOverflows(bool value) { overflows = value; }
    /// The size it was last laid out at, in pixels; 0 before.
    int ShownFontPixels() const { return shownFontPixels; }
    void SetShownFontPixels(int value) { shownFontPixels = value; }

    static void Describe(TypeBuilder<Text>& type) {
        UiGraphic::Describe(type);
        type.Field("text", &Text::text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("minFontSize", &Text::minFontSize)
            .Field("alignment", &Text::alignment)
            .Field("wrap", &Text::wrap)
            .Field("richText", &Text::richText);
    }

private:
    void Changed();

    std::string text;
    AssetRef font;
    int fontSize = 24;
    int minFontSize = 0;
    bool overflows = false;
    int shownFontPixels = 0;
    Alignment alignment = Alignment::TopLeft;
    bool wrap = true;
    bool richText = true;
    unsigned version = 1;
    mutable unsigned runsVersion = 0;
    mutable std::string runsSource;  // authored fields bypass the setters, so the text is compared too
    mutable bool runsRich = false;
    mutable std::vector<TextRun> runs;
};

template <>
struct EnumNames<Text::Alignment> {
    static constexpr std::pair<Text::Alignment, const char*> Values[] = {
        {Text::Alignment::TopLeft, "TopLeft"},           {Text::Alignment::TopCenter, "TopCenter"},
        {Text::Alignment::TopRight, "TopRight"},         {Text::Alignment::MiddleLeft, "MiddleLeft"},
        {Text::Alignment::MiddleCenter, "MiddleCenter"}, {Text::Alignment::MiddleRight, "MiddleRight"},
        {Text::Alignment::BottomLeft, "BottomLeft"},     {Text::Alignment::BottomCenter, "BottomCenter"},
        {Text::Alignment::BottomRight, "BottomRight"},
    };
};

}  // namespace engine
