// The canvas scale factor.
#include "engine/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Computes canvas scale factors from the reference and screen sizes alone. The overload taking a
// mode hands MatchWidthOrHeight to the first one and otherwise takes the smaller ratio.
float Canvas::ComputeScaleFactor(Vec2 reference, float match, int screenWidth, int screenHeight) {
    if (reference.x <= 0 || reference.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    float m = match < 0 ? 0 : match > 1 ? 1 : match;
    // Blending logarithms gives the geometric mean: doubled width and unchanged height at m = 0.5
    // give 2^0.5, about 1.41.
    float logWidth = std::log2(static_cast<float>(screenWidth) / reference.x);
    float logHeight = std::log2(static_cast<float>(screenHeight) / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float Canvas::ComputeScaleFactor(Vec2 reference, ScaleMode mode, float match, int screenWidth, int screenHeight) {
    if (mode == ScaleMode::MatchWidthOrHeight) return ComputeScaleFactor(reference, match, screenWidth, screenHeight);
    if (reference.x <= 0 || reference.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    return std::min(static_cast<float>(screenWidth) / reference.x, static_cast<float>(screenHeight) / reference.y);
}

}  // namespace engine
