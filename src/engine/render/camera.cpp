// Camera projections.
#include "engine/render/camera.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

float Camera::Aspect() const {
    Host& p = GetWorld().GetHost();
    // A screen without height counts as square, which avoids a division by zero.
    return p.ScreenHeight() > 0 ? static_cast<float>(p.ScreenWidth()) / p.ScreenHeight() : 1;
}

float Camera::HalfHeight(int screenWidth, int screenHeight) const {
    // Applies on portrait screens. Size 5 on 1080 x 1920 gives 5 * 1920 / 1080 = 8.89 half the
    // height, which leaves half the width at 5.
    if (fitNarrowerSide && screenWidth > 0 && screenHeight > screenWidth) {
        return orthographicSize * screenHeight / screenWidth;
    }
    return orthographicSize;
}

float Camera::EffectiveOrthographicSize() const {
    Host& p = GetWorld().GetHost();
    return HalfHeight(p.ScreenWidth(), p.ScreenHeight());
}

// The rectangle starts at its lower left corner, with the camera's position in the middle.
Rect Camera::ViewRect(int screenWidth, int screenHeight) const {
    Vec3 c = Object().Position();
    float halfHeight = HalfHeight(screenWidth, screenHeight);
    float halfWidth = screenHeight > 0 ? halfHeight * screenWidth / screenHeight : halfHeight;
    return {c.x - halfWidth, c.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

// The camera's position lands on the screen's centre. At 100 pixels per unit on 800 x 600, a point
// one unit to its right lands at (500, 300).
Vec2 Camera::WorldToScreen(Vec2 world, int screenWidth, int screenHeight) const {
    Vec3 c = Object().Position();
    float ppu = PixelsPerUnit(screenWidth, screenHeight);
    return {(world.x - c.x) * ppu + screenWidth / 2.0f, (world.y - c.y) * ppu + screenHeight / 2.0f};
}

// Undoes WorldToScreen's steps in reverse order, using the same scale.
Vec2 Camera::ScreenToWorld(Vec2 screen, int screenWidth, int screenHeight) const {
    Vec3 c = Object().Position();
    float ppu = PixelsPerUnit(screenWidth, screenHeight);
    return {(screen.x - screenWidth / 2.0f) / ppu + c.x, (screen.y - screenHeight / 2.0f) / ppu + c.y};
}

}  // namespace engine
