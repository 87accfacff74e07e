// Back-key handling, the pop-up stack and the video-simulation preparation of
// every screen.
#include "shell/interface_scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect_transform.h"
#include "shell/app_color.h"
#include "shell/pop_up_controller.h"
#include "shell/zorvik_app.h"

// Each update turns a released back key into one action: cancelling the last entry of popUps, or
// OnSceneBack when there is none. RegisterPopUp adds at the end and OnPopUpClosed removes from the
// end; both the key handling and the removal first drop entries whose pop-up is gone, so the end
// then stands for a living one. Apart from this, PrepareSceneForVideoSimulation restyles the main
// canvas on request.
void InterfaceScene::DropGonePopUps() {
    // A pop-up destroyed without closing can never report back; it is no longer shown.
    std::erase_if(popUps, [](const engine::Handle<PopUpController>& p) { return !p; });
}

void InterfaceScene::OnUpdate() {
    if (!GetWorld().GetInput().BackReleased()) return;
    DropGonePopUps();
    if (!popUps.empty()) {
        CancelCurrentPopUp();
    } else {
        OnSceneBack();
    }
}

void InterfaceScene::CancelCurrentPopUp() {
    // The caller must have made sure the stack is not empty, since back() on an empty vector is
    // undefined; OnUpdate does so right after dropping gone entries.
    PopUpController* top = popUps.back().Get();
    // A pop-up that refuses cancelling still uses up the key press: it stays open and OnSceneBack
    // is not called.
    if (top == nullptr || !top->IsCancelablePopUp()) return;
    top->OnBeforePopUpClosed(false);
    top->ClosePopUp();
}

engine::Canvas* InterfaceScene::GetMainCanvas() const {
    if (engine::Canvas* canvas = mainCanvas.Get()) return canvas;
    return GetWorld().FindFirst<engine::Canvas>();
}

bool InterfaceScene::IsPopUpVisible() const {
    return std::any_of(popUps.begin(), popUps.end(),
                       [](const engine::Handle<PopUpController>& p) { return static_cast<bool>(p); });
}

void InterfaceScene::RegisterPopUp(PopUpController& popUp) { popUps.emplace_back(&popUp); }

void InterfaceScene::OnPopUpClosed() {
    // The closed pop-up is the topmost one that still exists, not a gone one above it.
    DropGonePopUps();
    // The stack can be empty here once gone entries are dropped, and pop_back on an empty vector
    // is undefined.
    if (!popUps.empty()) popUps.pop_back();
}

engine::Canvas* InterfaceScene::PrepareSceneForVideoSimulation() {
    engine::Canvas* canvas = GetMainCanvas();
    if (canvas == nullptr) {
        engine::Log::Error("InterfaceScene: " + Object().Path() + " has no canvas to prepare for a video simulation");
        return nullptr;
    }
    engine::SceneObject& canvasObject = canvas->Object();
    auto* background = canvasObject.GetComponent<engine::Image>();
    if (background == nullptr) background = &canvasObject.AddComponent<engine::Image>();

    ZorvikApp* app = ZorvikApp::Instance();
    engine::AssetRef sprite = app != nullptr ? app->ImageVideoBackground() : engine::AssetRef{};
    if (!sprite.IsSet()) engine::Log::Error("imageVideoBackground is not set in ZorvikApp");
    background->SetSprite(sprite);

    engine::SceneObject* panel = canvasObject.FindChild("SafeAreaPanel");
    if (panel == nullptr) {
        engine::Log::Warning("InterfaceScene: " + canvasObject.Path() + " has no SafeAreaPanel child");
        return canvas;
    }
    if (auto* image = panel->GetComponent<engine::Image>(); image != nullptr && app != nullptr) {
        image->SetColor(AppColor::Parse(app->GetAppColor()));
    }
    // The size delta is added to the span between the anchors: with anchors 1920 units apart, -700
    // leaves a width of 1220, while 0 keeps the full anchored height.
    if (auto* rect = panel->GetComponent<engine::RectTransform>()) rect->SetSizeDelta({VIDEO_RECTTRANSFORM_WIDTH, 0});
    return canvas;
}
