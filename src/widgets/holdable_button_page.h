// The widgets gallery's hold-to-repeat button: its readout counts the
// button's events since the page opened, "repeats N, held S.SS s" with the
// seconds of the press that fired last.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"
#include "widgets/holdable_button.h"

class HoldableButtonPage : public engine::Component {
public:
    void OnCreate() override;

    int Repeats() const { return repeats; }

    static void Describe(engine::TypeBuilder<HoldableButtonPage>& type) {
        type.Field("button", &HoldableButtonPage::button).Field("readout", &HoldableButtonPage::readout);
    }

private:
    engine::Handle<HoldableButton> button;
    engine::Handle<engine::Text> readout;
    int repeats = 0;
};
