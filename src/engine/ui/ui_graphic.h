// The base of the graphics drawn on a canvas (images and text): a graphic
// that can also be what a pointer hits.
#pragma once

#include "engine/core/component_registry.h"
#include "engine/render/graphic.h"

namespace engine {

class UiGraphic : public Graphic {
public:
    /// Whether pointers can hit it; an element that only decorates turns this off
    /// so presses go to what lies beneath.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    template <class T>
    static void Describe(TypeBuilder<T>& type) {
        Graphic::Describe(type);
        type.Field("raycastTarget", &UiGraphic::raycastTarget);
    }

private:
    bool raycastTarget = true;
};

}  // namespace engine
