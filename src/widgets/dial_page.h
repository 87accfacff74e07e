// The widgets gallery's dial: a gesture controller on a world object that
// follows the dial's picture on the screen while the dial's panel is open.
// Its readout shows the angle turned by slow drags, the last fast swipe's
// proportion, the summed zoom and the number of touches:
// "turned 90.0 deg, swipe 0.50, zoom 0.0, touches 1".
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_rect_transform.h"
#include "engine/ui/ui_text.h"
#include "widgets/gesture_controller.h"

class DialPage : public engine::Component {
public:
    /// The width of the wheel's picture (art/dial.svg) in its own pixels.
    static constexpr float WHEEL_PIXELS = 400;

    void OnCreate() override;
    void OnUpdate() override;

    float Turned() const { return turned; }
    std::string Summary() const;

    static void Describe(engine::TypeBuilder<DialPage>& type) {
        type.Field("dial", &DialPage::dial).Field("face", &DialPage::face).Field("readout", &DialPage::readout);
    }

private:
    void Show();

    engine::Handle<GestureController> dial;
    engine::Handle<engine::RectTransform> face;
    engine::Handle<engine::Text> readout;
    float turned = 0;
    float swipe = 0;
    float zoom = 0;
    int touches = -1;
};
