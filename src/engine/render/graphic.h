// The base of everything drawn with a colour and an optional sprite: sprite
// renderers in the world and images in the UI. Animations fade and swap
// sprites through it without knowing which kind they drive.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/math.h"
#include "engine/render/runtime_sprite.h"

namespace engine {

class Graphic : public Component {
public:
    const AssetRef& Sprite() const { return sprite; }
    /// Keeps its own copy; setting the sprite it already shows costs nothing.
    void SetSprite(const AssetRef& value) {
        if (sprite.path == value.path) return;
        sprite.path.assign(value.path);
        ++spriteVersion;
    }
    /// Changes whenever the sprite does, so a pass can keep what it read of it.
    uint32_t SpriteVersion() const { return spriteVersion; }
    /// A sprite cut from a picture made at run time; shown instead of the
    /// authored sprite while set. Shares the picture.
    void SetRuntimeSprite(RuntimeSprite value) { runtimeSprite = std::move(value); }
    void ClearRuntimeSprite() { runtimeSprite.reset(); }
    /// nullptr when none is set or its picture is gone.
    const RuntimeSprite* GetRuntimeSprite() const {
        return runtimeSprite && runtimeSprite->texture != nullptr ? &*runtimeSprite : nullptr;
    }
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }

    /// The authored fields of every graphic, for the Describe of a derived type.
    template <class T>
    static void Describe(TypeBuilder<T>& type) {
        type.Field("sprite", &Graphic::sprite).Field("color", &Graphic::color);
    }

private:
    AssetRef sprite;
    uint32_t spriteVersion = 1;
    std::optional<RuntimeSprite> runtimeSprite;
    Color color;
};

}  // namespace engine
