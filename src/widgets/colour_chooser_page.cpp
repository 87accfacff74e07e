/*
 * Creates a chooser overlay from a template and hands it the page's settings with two callbacks.
 * One callback reports colours while they are being shown, the other the final choice, and both
 * end in the readout. The choice is also stored as the starting colour of the next opening.
 */
#include "widgets/colour_chooser_page.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "widgets/overlay_choose_colour.h"
#include "widgets/zorvik_color_tools.h"

namespace {

std::string Reading(const char* what, engine::Color colour) {
    const std::string hex = ZorvikColorTools::ColorToString(colour);
    return std::string(what) + " " + hex + " contrast " +
           ZorvikColorTools::ColorToString(ZorvikColorTools::GetContrastColor(hex));
}

}  // namespace

void ColourChooserPage::Show(const std::string& text) {
    if (engine::Text* t = readout.Get()) t->SetText(text);
}

void ColourChooserPage::Open() {
    engine::SceneObject* overlay = GetWorld().Instantiate(overlayTemplate, overlayParent.Get());
    if (overlay == nullptr) return;  // Instantiate logged why
    auto* chooser = overlay->GetComponent<OverlayChooseColour>();
    if (chooser == nullptr) {
        engine::Log::Error("ColourChooserPage: template \"" + overlayTemplate.name + "\" has no OverlayChooseColour");
        // Without a chooser nothing would drive this overlay, so it is removed again.
        GetWorld().Destroy(*overlay);
        return;
    }
    // The callbacks hold a handle rather than `this`, because the page may be gone by the time the
    // overlay calls them.
    engine::Handle<ColourChooserPage> self(this);
    // An empty exclusion list is passed as nullopt, not as an empty vector.
    chooser->ShowColorChooser(
        allowCustomColors, palette, {}, title, initialColor,
        [self](engine::Color chosen) {
            if (ColourChooserPage* page = self.Get()) {
                page->initialColor = chosen;  // the next opening starts from the choice
                page->Show(Reading("ok", chosen));
            }
        },
        excluded.empty() ? std::nullopt : std::optional<std::vector<engine::Color>>(excluded), overlayBackground.Get(),
        [self](engine::Color shown) {
            if (ColourChooserPage* page = self.Get()) page->Show(Reading("colour", shown));
        });
}
