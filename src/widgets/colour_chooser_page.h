// The widgets gallery's colour chooser: opens the chooser overlay from its
// template on the authored palette, and shows every result in its readout:
// "colour RRGGBB contrast RRGGBB" for each colour picked, and for the colour a
// cancel restores; "ok RRGGBB contrast RRGGBB" on OK.
#pragma once

#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/ui_text.h"

class ColourChooserPage : public engine::Component {
public:
    void Open();

    static void Describe(engine::TypeBuilder<ColourChooserPage>& type) {
        type.Field("overlayTemplate", &ColourChooserPage::overlayTemplate)
            .Field("overlayParent", &ColourChooserPage::overlayParent)
            .Field("overlayBackground", &ColourChooserPage::overlayBackground)
            .Field("readout", &ColourChooserPage::readout)
            .Field("title", &ColourChooserPage::title)
            .Field("allowCustomColors", &ColourChooserPage::allowCustomColors)
            .Field("palette", &ColourChooserPage::palette)
            .Field("excluded", &ColourChooserPage::excluded)
            .Field("initialColor", &ColourChooserPage::initialColor)
            .Method("Open", &ColourChooserPage::Open);
    }

private:
    void Show(const std::string& text);

    engine::TemplateRef overlayTemplate;
    engine::Handle<engine::SceneObject> overlayParent;
    engine::Handle<engine::SceneObject> overlayBackground;
    engine::Handle<engine::Text> readout;
    std::string title = "Colour";
    bool allowCustomColors = false;
    std::vector<engine::Color> palette;
    std::vector<engine::Color> excluded;
    engine::Color initialColor{0, 0, 0, 0};
};
