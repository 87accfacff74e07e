// The placeholder screen.
#include "shell/interface_placeholder.h"

#include "engine/log.h"
#include "shell/zorvik_app.h"

// Start-up runs in a fixed order: base start, cover, report to the application object, then the
// authored calls, which therefore find the screen already reported. Without an application object
// everything after the base start is skipped, the authored calls included.
void InterfacePlaceholder::OnStart() {
    InterfaceScene::OnStart();
    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        engine::Log::Error("InterfacePlaceholder: no application object; the first scene did not run");
        return;
    }
    if (isStartScreen) app->ManageStartCover([](StartCoverController& cover) { cover.Hide(); });
    app->OnSceneStarted(*this);
    for (const engine::MethodRef& call : onStarted) {
        if (!call.Invoke()) engine::Log::Error("InterfacePlaceholder: the target of \"" + call.method + "\" is gone");
    }
}

void InterfacePlaceholder::OnSceneBack() {
    if (!backScene.empty()) ZorvikApp::LoadAppScene(backScene);
}
