// The about screen.
#include "screens/interface_about.h"

#include "engine/core/log.h"
#include "shell/zorvik_app.h"

// Starts the about screen and decides what going back means there. OnStart has the block manager
// build the list before the application is told that the scene started, and OnSceneBack asks the
// same manager about the overlay before it leaves.
void InterfaceAbout::OnStart() {
    InterfaceScene::OnStart();
    if (engine::RectTransform* rect = viewport.Get()) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0, 1});
    }
    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        engine::Log::Error("InterfaceAbout: no application object; the first scene did not run");
        return;
    }
    // A missing manager is only logged: the screen is still reported below, with no blocks built.
    if (AboutBlockManager* manager = aboutBlockManager.Get()) {
        manager->InitializeBlocks();
    } else {
        engine::Log::Error("InterfaceAbout: aboutBlockManager is null");
    }
    app->OnSceneStarted(*this);
}

void InterfaceAbout::OnSceneBack() {
    AboutBlockManager* manager = aboutBlockManager.Get();
    if (manager != nullptr && manager->IsDetailsOverlayShown()) {
        manager->CloseDetailsOverlay();
    } else {
        OnClickBack();
    }
}

void InterfaceAbout::OnClickBack() {
    if (ZorvikApp* app = ZorvikApp::Instance()) ZorvikApp::LoadAppScene(app->GetSceneToReturnFromAbout());
}
