// The frame of a chooser overlay: a title, a row of tab headers above a body,
// OK and back. The chooser that uses it fills the body for each tab through
// the tab callback and sets what OK and cancel do. The frame is a pop-up of
// the current screen, so the back key cancels only the topmost overlay and
// leaves the screen where it is. Closing hides the overlay and its dimming
// background and destroys the overlay's object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_rect_transform.h"
#include "engine/ui/ui_text.h"
#include "shell/pop_up_controller.h"
#include "widgets/tab_info.h"

class OverlayTabController : public PopUpController {
public:
    using TabCallback = std::function<void(int tabIndex)>;
    using Callback = std::function<void()>;

    /// Header colours: the current tab's text and picture are opaque white,
    /// the others white at this alpha (of 255).
    static constexpr int ACTIVE_ALPHA = 255;
    static constexpr int INACTIVE_ALPHA = 160;

    /// Shows the overlay as a pop-up of the current screen, keeps the
    /// background and the tab callback, sets the title (an unset font keeps
    /// the authored one), and loads `initialTabIndex`. With -1 (no tabs) the
    /// header row is hidden, the body takes its room and tab 0 is loaded.
    void Initialize(TabCallback onTabLoaded, int initialTabIndex, const engine::AssetRef& titleFont,
                    engine::SceneObject* overlayBackground, const std::string& titleText);
    /// Highlights tab `tabIndex`, calls the tab callback (which still sees the
    /// previous CurrentTabIndex) and then makes it the current tab.
    void LoadTab(int tabIndex);
    void ReloadCurrentTab() { LoadTab(currentTabIndex); }
    /// Loads the tab unless it is the current one already.
    void OnTabClick(int tabIndex);
    /// The cancel callback, then close; also what the back key does.
    void OnClickBack() { OnPopUpCancel(); }
    /// The OK callback, then close.
    void OnClickOk() { OnPopUpOk(); }

    int CurrentTabIndex() const { return currentTabIndex; }
    void SetOnOkCallback(Callback value) { onOkCallback = std::move(value); }
    void SetOnCancelCallback(Callback value) { onCancelCallback = std::move(value); }
    const std::vector<engine::Handle<TabInfo>>& TabInfoList() const { return tabInfoList; }
    engine::SceneObject* TabHeader() const { return tabHeader.Get(); }

    void OnBeforePopUpClosed(bool ok) override;

    static void Describe(engine::TypeBuilder<OverlayTabController>& type) {
        PopUpController::Describe(type);
        type.Field("tabHeader", &OverlayTabController::tabHeader)
            .Field("rectTransformBody", &OverlayTabController::rectTransformBody)
            .Field("tabInfoList", &OverlayTabController::tabInfoList)
            .Field("textTitle", &OverlayTabController::textTitle)
            .Method("OnClickBack", &OverlayTabController::OnClickBack)
            .Method("OnClickOk", &OverlayTabController::OnClickOk);
    }

private:
    engine::Handle<engine::SceneObject> tabHeader;
    engine::Handle<engine::RectTransform> rectTransformBody;
    int currentTabIndex = 0;
    TabCallback onTabLoadedCallback;
    std::vector<engine::Handle<TabInfo>> tabInfoList;
    engine::Handle<engine::SceneObject> overlayBackground;
    Callback onOkCallback;
    Callback onCancelCallback;
    engine::Handle<engine::Text> textTitle;
    bool headersListening = false;
};
