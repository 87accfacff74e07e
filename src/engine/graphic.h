// The base of everything drawn with a colour and an optional sprite: sprite
// renderers in the world and images in the UI. Animations fade and swap
// sprites through it without knowing which kind they drive.
#pragma once

#include "engine/asset_refs.h"
#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/math.h"

namespace engine {

class Graphic : public Component {
public:
    const AssetRef& Sprite() const { return sprite; }
    /// Keeps its own copy; setting the sprite it already shows costs nothing.
    void SetSprite(const AssetRef& value) {
        if (sprite.path != value.path) sprite.path.assign(value.path);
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
    Color color;
};

}  // namespace engine
