// The settings of the pointer routing: the drag threshold. Without an active
// event system in the loaded scenes the UI gets no pointer events.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace engine {

/// Settings of the pointer routing that UiSystem does (ui_pointer_router.h).
/// A press becomes a drag once the pointer moved more than the drag threshold.
/// Without an active event system in the loaded scenes the UI gets no pointer events.
class EventSystem : public Component {
public:
    /// In pixels.
    int DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(int pixels) { dragThreshold = pixels < 0 ? 0 : pixels; }

    static void Describe(TypeBuilder<EventSystem>& type) { type.Field("dragThreshold", &EventSystem::dragThreshold); }

private:
    int dragThreshold = 10;
};

}  // namespace engine
