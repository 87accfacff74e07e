// Label heights that follow their text.
#include "screens/text_height_fitter.h"

#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/ui_rect_transform.h"

// Sets a rectangle's height from its label's text, using a text renderer of its own. Fit waits
// until layout gives a width, then measures only if the text version, width or scale differs from
// the last fit. The constructor and destructor are defined here because the unique_ptr needs the
// complete renderer type, which the header only declares.
TextHeightFitter::TextHeightFitter() = default;
TextHeightFitter::~TextHeightFitter() = default;

bool TextHeightFitter::Fit() {
    auto* label = Object().GetComponent<engine::Text>();
    auto* rect = Object().GetComponent<engine::RectTransform>();
    if (label == nullptr || rect == nullptr) return false;
    const float width = rect->ScreenRect().width;
    const float scale = rect->CanvasScale();
    if (width <= 0 || scale <= 0) return false;  // not laid out yet
    if (label->Version() == fittedVersion && width == fittedWidth && scale == fittedScale) return true;

    // Measured as the renderer draws it: in pixels at the canvas scale.
    if (measure == nullptr) measure = std::make_unique<engine::TextRenderer>();
    engine::TextStyle style;
    style.fontFile = GetWorld().ResolveAsset(label->FontPath());
    // Rounded to whole pixels, at least 1: size 15 at scale 1.5 is 22.5 and becomes 23.
    style.size = std::max(1, static_cast<int>(std::lround(label->FontSize() * scale)));
    style.wrapWidth = label->Wrap() ? static_cast<int>(width) : 0;
    std::vector<engine::ColoredRun> runs;
    for (const auto& run : label->Runs()) runs.push_back({run.text, engine::Color{1, 1, 1, 1}, run.bold, run.italic});
    const int heightPixels = runs.empty() ? 0 : measure->Measure(runs, style).second;

    engine::Vec2 size = rect->SizeDelta();
    // Back from pixels to canvas units: 90 pixels at scale 1.5 are 60, plus the default 8 makes
    // 68.
    size.y = static_cast<float>(heightPixels) / scale + extraHeight;
    rect->SetSizeDelta(size);
    fittedVersion = label->Version();
    fittedWidth = width;
    fittedScale = scale;
    return true;
}
