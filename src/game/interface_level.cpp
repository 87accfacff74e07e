/*
 * Reports the level's screen to the application, if there is one.
 */
#include "game/interface_level.h"

#include "shell/zorvik_app.h"

void InterfaceLevel::OnStart() {
    if (ZorvikApp* app = ZorvikApp::Instance()) app->OnSceneStarted(*this);
}
