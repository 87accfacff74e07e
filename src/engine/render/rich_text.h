// Markup inside a UI text: <color=NAME>, <color=#RRGGBB>, <color=#RRGGBBAA>,
// <b> and <i>, nested. The renderer draws the runs this produces, one after
// another. Broken markup never fails: a tag that is not understood, and a
// closing tag with nothing open, are shown as written; a tag left open runs to
// the end of the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TextRun {
    std::string text;
    /// Unset: the text's own colour.
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Runs of `markup` in order; adjacent runs of the same style are merged and
/// empty runs are left out. Keeps no reference to its argument.
std::vector<TextRun> ParseRichText(std::string_view markup);

/// The text of the runs without markup.
std::string PlainText(const std::vector<TextRun>& runs);

/// A colour name of the markup (case does not matter: "red", "LightBlue"), or
/// "#RRGGBB" / "#RRGGBBAA"; nullopt when it is neither.
std::optional<Color> ParseMarkupColor(std::string_view value);

}  // namespace engine
