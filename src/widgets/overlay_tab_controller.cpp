/*
 * Runs the frame of a tabbed pop-up. Initialize shows it, hooks up the header buttons and opens a
 * first tab; later clicks pass through OnTabClick into LoadTab, which recolours the headers and
 * then lets the owner's callback fill the body. Closing runs the owner's OK or cancel callback
 * before the background is hidden. Scene objects are held through handles that are looked up and
 * tested for null at use, so a missing header, title or background does not stop the rest.
 */
#include "widgets/overlay_tab_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_button.h"

void OverlayTabController::Initialize(TabCallback onTabLoaded, int initialTabIndex, const engine::AssetRef& titleFont,
                                      engine::SceneObject* background, const std::string& titleText) {
    ShowPopUp();
    overlayBackground = background;
    onTabLoadedCallback = std::move(onTabLoaded);
    if (engine::Text* title = textTitle.Get()) {
        if (titleFont.IsSet()) title->SetFont(titleFont);
        title->SetText(titleText);
    } else {
        engine::Log::Error("OverlayTabController: textTitle is null in " + Object().Path());
    }
    // Initialize may run again on the same object; without the flag each button would collect a
    // second listener.
    if (!headersListening) {
        headersListening = true;
        // The listener keeps a handle instead of a bare this, and does nothing once the handle
        // yields null.
        engine::Handle<OverlayTabController> self(this);
        for (size_t i = 0; i < tabInfoList.size(); ++i) {
            TabInfo* tab = tabInfoList[i].Get();
            auto* button = tab != nullptr ? tab->Object().GetComponent<engine::Button>() : nullptr;
            if (button == nullptr) continue;
            button->AddOnClickListener([self, i] {
                if (OverlayTabController* frame = self.Get()) frame->OnTabClick(static_cast<int>(i));
            });
        }
    }
    if (initialTabIndex != -1) {
        LoadTab(initialTabIndex);
        return;
    }
    engine::SceneObject* header = tabHeader.Get();
    engine::RectTransform* body = rectTransformBody.Get();
    if (header != nullptr && body != nullptr) {
        header->SetActive(false);
        body->SetOffsetMax({body->OffsetMax().x, 0});
    }
    // With an empty tabInfoList the header loop has no rounds, yet the callback still gets 0.
    LoadTab(0);
}

void OverlayTabController::LoadTab(int tabIndex) {
    for (size_t j = 0; j < tabInfoList.size(); ++j) {
        TabInfo* tab = tabInfoList[j].Get();
        if (tab == nullptr) continue;
        const bool current = static_cast<int>(j) == tabIndex;
        // 160 of 255 is an alpha of about 0.63.
        const engine::Color tint{1, 1, 1, (current ? ACTIVE_ALPHA : INACTIVE_ALPHA) / 255.0f};
        if (engine::Text* text = tab->GetText()) text->SetColor(tint);
        if (engine::Image* image = tab->ActiveImage()) image->SetColor(tint);
        if (engine::SceneObject* border = tab->ActiveBorder()) border->SetActive(current);
    }
    if (onTabLoadedCallback) onTabLoadedCallback(tabIndex);
    currentTabIndex = tabIndex;
}

void OverlayTabController::OnTabClick(int tabIndex) {
    if (tabIndex != currentTabIndex) LoadTab(tabIndex);
}

void OverlayTabController::OnBeforePopUpClosed(bool ok) {
    // Copied first: a callback may open another overlay or replace these.
    Callback callback = ok ? onOkCallback : onCancelCallback;
    if (callback) callback();
    if (engine::SceneObject* background = overlayBackground.Get()) background->SetActive(false);
}
