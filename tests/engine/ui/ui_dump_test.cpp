// The UI listing: what is listed, in which order, with which state.
#include "engine/ui/ui_dump.h"

#include <gtest/gtest.h>

#include "ui_test_support.h"

using uitest::json;
using uitest::Object;

namespace {

class DumpUiTest : public uitest::UiTest {};

// The listing has a line per component, parents before children, so Panel gives two lines and
// Game, which has no components, gives none. RectTransforms are left out.
TEST_F(DumpUiTest, ListsActiveEnabledElementsWithTheirState) {
    json hidden = Object("Hidden", json::array({{{"type", "Text"}, {"text", "secret"}}}));
    hidden["active"] = false;
    // Title's colour tags are dropped, while its quotes and line break come out escaped, which
    // keeps the entry on one line. Play's disabled Image is skipped without hiding the Button on
    // the same object; Hidden is left out because its object is inactive.
    json panel = Object(
        "Panel", json::array({uitest::Stretch(), {{"type", "Image"}}, {{"type", "ToggleGroup"}}}),
        {Object("Title", json::array({{{"type", "Text"}, {"text", "<color=red>Say \"hi\"</color>\nnow"}}})),
         Object("Play", json::array({{{"type", "Image"}, {"enabled", false}}, {{"type", "Button"}}})),
         Object("Locked", json::array({{{"type", "Button"}, {"interactable", false}}})),
         Object("Sound", json::array({{{"type", "Toggle"}, {"isOn", true}, {"group", {{"ref", "Menu/Panel"}}}}})),
         Object("Music",
                json::array({{{"type", "Toggle"}, {"group", {{"ref", "Menu/Panel"}}}, {"interactable", false}}})),
         hidden});
    json list = Object("List", json::array({uitest::Rect({0.5f, 0.5f}, {0, 0}, {100, 100}), {{"type", "ScrollView"}}}));
    Load({uitest::EventSystemObject(), Object("Game", json::array()), uitest::CanvasObject("Menu", {panel, list}, 3)});

    EXPECT_EQ(engine::DumpUi(world),
              "EventSystem EventSystem\n"
              "Canvas Menu order=3\n"
              "Image Menu/Panel\n"
              "ToggleGroup Menu/Panel\n"
              "Text Menu/Panel/Title \"Say \\\"hi\\\"\\nnow\"\n"
              "Button Menu/Panel/Play interactable\n"
              "Button Menu/Panel/Locked not interactable\n"
              "Toggle Menu/Panel/Sound on\n"
              "Toggle Menu/Panel/Music off not interactable\n"
              "ScrollView Menu/List position=1.00\n");

    // Disabling the Canvas component removes the canvas and everything below it from the listing,
    // although those objects stay active themselves. The event system is outside the canvas and
    // remains.
    Get<engine::Canvas>("Menu").SetEnabled(false);
    EXPECT_EQ(engine::DumpUi(world), "EventSystem EventSystem\n");
}

}  // namespace
