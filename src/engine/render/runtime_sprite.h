// A sprite cut from a picture made or loaded at run time: the picture, the
// rectangle of it in pixels (origin top left), and the pivot as a fraction of
// that rectangle (0, 0 bottom left, as authored sprites have it). The sprite
// shares the picture with whoever else holds it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/cpu_texture.h"

namespace engine {

struct RuntimeSprite {
    std::shared_ptr<const CpuTexture> texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
    std::string name;
};

}  // namespace engine
