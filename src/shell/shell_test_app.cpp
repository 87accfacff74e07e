// The stand-in app's answers.
#include "shell/shell_test_app.h"

// The text to share passes through unchanged.
void ShellTestApp::GetShareInfo(const std::string& result, std::string& shareText, std::string& appName) const {
    shareText = result;
    appName = "Shell";
}

std::vector<SceneTransition> ShellTestApp::GetFadeSceneTransitions() const {
    // One ordered pair; RunFirstTimeInitialization hands it to the fader once.
    return {SceneTransition(std::string(START_SCENE_NAME), std::string(ABOUT_SCENE_NAME))};
}
