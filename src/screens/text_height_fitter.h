// Makes its object's rectangle as tall as its label's text at the width the
// rectangle has now, so that a wrapped text of any length takes the room it
// needs in a vertical list or a scroll view. It measures again only when the
// text, the font or the width changed; the label itself is drawn, and kept,
// by the renderer as any other.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"

namespace engine {
class TextRenderer;
}

class TextHeightFitter : public engine::Component {
public:
    TextHeightFitter();
    ~TextHeightFitter() override;

    /// Measures once the layout pass has given the rectangle a width.
    void OnUpdate() override { Fit(); }
    /// Sets the height now when the rectangle has a width; answers whether it did.
    bool Fit();
    /// Canvas units added below the text, so a rounding of the drawn size never cuts a line.
    float ExtraHeight() const { return extraHeight; }

    static void Describe(engine::TypeBuilder<TextHeightFitter>& type) {
        type.Field("extraHeight", &TextHeightFitter::extraHeight);
    }

private:
    float extraHeight = 8;
    unsigned fittedVersion = 0;
    float fittedWidth = -1;
    float fittedScale = -1;
    std::unique_ptr<engine::TextRenderer> measure;
};
