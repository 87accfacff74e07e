// Keeps a UI panel inside the screen's safe area (clear of notches and
// bars) by setting its anchors from a safe-area rectangle. Screens call
// ApplySafeArea; the component does nothing by itself.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/ui_rect_transform.h"

class SafeAreaChecker : public engine::Component {
public:
    /// `area` in screen pixels; the panel's anchors become its fractions of the screen.
    void ApplySafeArea(engine::Rect area);
    /// The area last applied; all 0 before the first.
    engine::Rect LastSafeArea() const { return lastSafeArea; }

    static void Describe(engine::TypeBuilder<SafeAreaChecker>& type) {
        type.Field("safeAreaPanelRect", &SafeAreaChecker::safeAreaPanelRect);
    }

private:
    engine::Handle<engine::RectTransform> safeAreaPanelRect;
    engine::Rect lastSafeArea;
};
