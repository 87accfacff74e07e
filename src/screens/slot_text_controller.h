// A text row of the other-apps list, between the app rows.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"

class SlotTextController : public engine::Component {
public:
    void InitializeSlotText(const std::string& value) {
        if (engine::Text* label = text.Get()) label->SetText(value);
    }

    static void Describe(engine::TypeBuilder<SlotTextController>& type) {
        type.Field("text", &SlotTextController::text);
    }

private:
    engine::Handle<engine::Text> text;
};
