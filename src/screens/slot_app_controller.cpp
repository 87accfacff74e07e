// An app row of the other-apps list.
#include "screens/slot_app_controller.h"

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

// Shows one app in a list row and opens its store page on a tap. InitializeSlotApp stores the
// record first, because the labels and any later OnClick read it from there. It adds a click
// listener on each call, so it should run once per row.
void SlotAppController::InitializeSlotApp(AppInfo info) {
    appInfo = std::move(info);
    if (engine::Image* icon = imageIcon.Get()) {
        if (!appInfo->Image().IsSet()) engine::Log::Warning("SlotAppController: " + appInfo->Name() + " has no icon");
        icon->SetSprite(appInfo->Image());
    }
    if (engine::Text* name = textName.Get()) name->SetText(appInfo->Name());
    if (engine::Text* description = textDescription.Get()) description->SetText(appInfo->Description());
    if (engine::Button* b = button.Get()) {
        // The handle lets a listener that outlives the row find nothing and do nothing.
        b->AddOnClickListener([self = engine::Handle<SlotAppController>(this)] {
            if (SlotAppController* slot = self.Get()) slot->OnClick();
        });
    } else {
        engine::Log::Error("SlotAppController: " + Object().Path() + " has no button");
    }
}

void SlotAppController::OnClick() {
    if (!appInfo) return;
    // Only the Android address counts: an app with just an iOS address is logged, not opened.
    if (!appInfo->IsInAndroid()) {
        engine::Log::Warning("SlotAppController: " + appInfo->Name() + " has no store page");
        return;
    }
    GetWorld().GetHost().OpenUrl(appInfo->AndroidUrl());
}
