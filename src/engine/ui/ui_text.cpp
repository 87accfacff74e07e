// Text setters and the run cache.
#include "engine/ui/ui_text.h"

#include <algorithm>

namespace engine {

// Setters raise the version only when a value really changes, so setting the same text every frame
// keeps both the parsed runs and the renderer's texture. Runs parses when asked, not when set.
void Text::Changed() { ++version; }

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    Changed();
}

void Text::SetFont(AssetRef value) {
    if (value == font) return;
    font = std::move(value);
    Changed();
}

void Text::SetFontSize(int value) {
    if (value == fontSize) return;
    fontSize = value;
    Changed();
}

void Text::SetMinFontSize(int value) {
    if (value == minFontSize) return;
    minFontSize = value;
    Changed();
}

int Text::EffectiveMinFontSize() const {
    // Size 24 with no minimum gives 14 (14.4 cut down); a minimum above the font size is lowered
    // to it.
    int least = minFontSize > 0 ? minFontSize : static_cast<int>(fontSize * DEFAULT_MIN_FONT_SHARE);
    return std::max(1, std::min(least, fontSize));
}

void Text::SetAlignment(Alignment value) {
    if (value == alignment) return;
    alignment = value;
    Changed();
}

void Text::SetWrap(bool value) {
    if (value == wrap) return;
    wrap = value;
    Changed();
}

void Text::SetRichText(bool value) {
    if (value == richText) return;
    richText = value;
    Changed();
}

const std::vector<TextRun>& Text::Runs() const {
    // `runsVersion` starts at 0 and `version` at 1, so the first call fills the cache.
    if (runsVersion != version || runsSource != text || runsRich != richText) {
        runs = richText ? ParseRichText(text) : std::vector<TextRun>{};
        // Markup is kept as plain characters here, and empty text gives no runs.
        if (!richText && !text.empty()) runs.push_back({text, std::nullopt, false, false});
        runsVersion = version;
        runsSource = text;
        runsRich = richText;
    }
    return runs;
}

}  // namespace engine
