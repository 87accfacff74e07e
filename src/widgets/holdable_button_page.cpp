/*
 * Starts the button with a callback that counts each event it receives and writes the count and
 * held time to the readout.
 */
#include "widgets/holdable_button_page.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

void HoldableButtonPage::OnCreate() {
    HoldableButton* b = button.Get();
    if (b == nullptr) {
        engine::Log::Error("HoldableButtonPage: button is null in " + Object().Path());
        return;
    }
    // The callback holds a handle rather than this, so an event after the page is gone does
    // nothing.
    engine::Handle<HoldableButtonPage> self(this);
    b->InitializeHoldableButton(
        [self](float held) {
            HoldableButtonPage* page = self.Get();
            if (page == nullptr) return;
            ++page->repeats;
            char text[64];
            std::snprintf(text, sizeof text, "repeats %d, held %.2f s", page->repeats, static_cast<double>(held));
            if (engine::Text* t = page->readout.Get()) t->SetText(text);
        },
        b->MinTimeBetweenEvents());
}
