/*
 * Announces the scene's start to the app, when one exists, and handles Back.
 */
#include "widgets/interface_widgets.h"

#include "shell/zorvik_app.h"

void InterfaceWidgets::OnStart() {
    if (ZorvikApp* app = ZorvikApp::Instance()) app->OnSceneStarted(*this);
}

void InterfaceWidgets::OnSceneBack() { ZorvikApp::LoadAppScene(SCENE_BACK); }
