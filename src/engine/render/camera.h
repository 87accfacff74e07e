// An orthographic camera: the part of the world shown on the screen. Its size
// is half the visible height in world units; the width follows the screen's
// aspect ratio. With FitNarrowerSide the size is half the narrower side
// instead: on a screen taller than wide it is half the visible width, so a
// view made for landscape keeps its width when the phone is held upright.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/math.h"

namespace engine {

class Camera : public Component {
public:
    /// The authored size.
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value > 0.01f ? value : 0.01f; }
    bool FitNarrowerSide() const { return fitNarrowerSide; }
    void SetFitNarrowerSide(bool value) { fitNarrowerSide = value; }
    /// Half the visible height on a screen of that size, in world units.
    float HalfHeight(int screenWidth, int screenHeight) const;
    /// Half the visible height on the host's screen.
    float EffectiveOrthographicSize() const;
    Color BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(Color value) { backgroundColor = value; }

    /// Width over height of the screen it draws to.
    float Aspect() const;
    /// Screen pixels per world unit at the authored size, for a screen of this
    /// height; the two-argument form also applies FitNarrowerSide.
    float PixelsPerUnit(int screenHeight) const { return screenHeight / (2 * orthographicSize); }
    /// Screen pixels per world unit, for a screen of this size.
    float PixelsPerUnit(int screenWidth, int screenHeight) const {
        return screenHeight / (2 * HalfHeight(screenWidth, screenHeight));
    }
    /// The visible world rectangle on a screen of this size.
    Rect ViewRect(int screenWidth, int screenHeight) const;
    /// World point to screen pixels (origin bottom left) and back.
    Vec2 WorldToScreen(Vec2 world, int screenWidth, int screenHeight) const;
    Vec2 ScreenToWorld(Vec2 screen, int screenWidth, int screenHeight) const;

    static void Describe(TypeBuilder<Camera>& type) {
        type.Field("orthographicSize", &Camera::orthographicSize)
            .Field("fitNarrowerSide", &Camera::fitNarrowerSide)
            .Field("backgroundColor", &Camera::backgroundColor);
    }

private:
    float orthographicSize = 5;
    bool fitNarrowerSide = false;
    Color backgroundColor{0.12f, 0.45f, 0.55f, 1};
};

}  // namespace engine
