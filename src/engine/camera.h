// An orthographic camera: the part of the world shown on the screen. Its size
// is half the visible height in world units; the width follows the screen's
// aspect ratio.
#pragma once

#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/math.h"

namespace engine {

class Camera : public Component {
public:
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value > 0.01f ? value : 0.01f; }
    Color BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(Color value) { backgroundColor = value; }

    /// Width over height of the screen it draws to.
    float Aspect() const;
    /// World units per screen pixel's worth, for a screen of this height.
    float PixelsPerUnit(int screenHeight) const { return screenHeight / (2 * orthographicSize); }
    /// The visible world rectangle on a screen of this size.
    Rect ViewRect(int screenWidth, int screenHeight) const;
    /// World point to screen pixels (origin bottom left) and back.
    Vec2 WorldToScreen(Vec2 world, int screenWidth, int screenHeight) const;
    Vec2 ScreenToWorld(Vec2 screen, int screenWidth, int screenHeight) const;

    static void Describe(TypeBuilder<Camera>& type) {
        type.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
    }

private:
    float orthographicSize = 5;
    Color backgroundColor{0.12f, 0.45f, 0.55f, 1};
};

}  // namespace engine
