// The widgets gallery, a development screen ("--scene Widgets") where the
// shell's general widgets can be tried: one button per widget, and one
// readout text per widget under Canvas/SafeAreaPanel/Readouts, which shows
// the widget's last result (and which --dump-ui prints). Back returns to
// the start screen; the back key closes an open chooser first.
//
// Adding a page: write a component with the widget's demo (see
// colour_chooser_page.h for the shape: authored templates, a Text readout,
// and an "Open" method bound to the page's button), register it from its
// module's Register...Components, and add a button under
// Canvas/SafeAreaPanel/Buttons and a text under Canvas/SafeAreaPanel/Readouts
// to assets/scenes/Widgets.json. Both lists are vertical layout groups, so a
// new row needs no position of its own.
#pragma once

#include "engine/core/component_registry.h"
#include "shell/interface_scene.h"

class InterfaceWidgets : public InterfaceScene {
public:
    static constexpr const char* SCENE_NAME = "Widgets";
    static constexpr const char* SCENE_BACK = "Start";

    void OnStart() override;
    void OnSceneBack() override;

    static void Describe(engine::TypeBuilder<InterfaceWidgets>& type) { InterfaceScene::Describe(type); }
};
