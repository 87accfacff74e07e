// One tab header of a tabbed overlay: its highlight picture, the border shown
// on the current tab, and its label. The overlay's OverlayTabController
// colours them; a Button on the header's object, when there is one, selects the tab.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

class TabInfo : public engine::Component {
public:
    engine::Image* ActiveImage() const { return activeImage.Get(); }
    engine::SceneObject* ActiveBorder() const { return activeBorder.Get(); }
    engine::Text* GetText() const { return text.Get(); }

    static void Describe(engine::TypeBuilder<TabInfo>& type) {
        type.Field("activeImage", &TabInfo::activeImage)
            .Field("activeBorder", &TabInfo::activeBorder)
            .Field("text", &TabInfo::text);
    }

private:
    engine::Handle<engine::Image> activeImage;
    engine::Handle<engine::SceneObject> activeBorder;
    engine::Handle<engine::Text> text;
};
