// Camera projections.
#include "engine/camera.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

float Camera::Aspect() const {
    Platform& p = GetWorld().GetPlatform();
    // The cast makes this a float division, so 1920 by 1080 gives about 1.78 rather than 1. A
    // screen without height counts as square.
    return p.ScreenHeight() > 0 ? static_cast<float>(p.ScreenWidth()) / p.ScreenHeight() : 1;
}

Rect Camera::ViewRect(int screenWidth, int screenHeight) const {
    Vec3 c = Object().Position();
    float halfHeight = orthographicSize;
    // With size 5 on a 1920 by 1080 screen this is 5 * 1920 / 1080, about 8.89, so the rectangle
    // is 17.78 wide and 10 high.
    float halfWidth = screenHeight > 0 ? halfHeight * screenWidth / screenHeight : halfHeight;
    return {c.x - halfWidth, c.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

Vec2 Camera::WorldToScreen(Vec2 world, int screenWidth, int screenHeight) const {
    Vec3 c = Object().Position();
    float ppu = PixelsPerUnit(screenHeight);
    // The camera's position lands on the screen's centre. With size 5 and height 1080, ppu is 108,
    // so a point one unit to its right lands 108 pixels right of centre.
    return {(world.x - c.x) * ppu + screenWidth / 2.0f, (world.y - c.y) * ppu + screenHeight / 2.0f};
}

Vec2 Camera::ScreenToWorld(Vec2 screen, int screenWidth, int screenHeight) const {
    Vec3 c = Object().Position();
    float ppu = PixelsPerUnit(screenHeight);
    // Undoes WorldToScreen in reverse order. The screen height must not be 0, because ppu would
    // then be 0 as well.
    return {(screen.x - screenWidth / 2.0f) / ppu + c.x, (screen.y - screenHeight / 2.0f) / ppu + c.y};
}

}  // namespace engine
