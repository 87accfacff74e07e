// A concrete application object for running the shell on its own: it answers
// the abstract operations with plain values and fades between Start and
// About. The first scene uses it until the game brings its own subclass.
#pragma once

#include "shell/zorvik_app.h"

class ShellTestApp : public ZorvikApp {
public:
    /// The application object when it is a ShellTestApp, otherwise nullptr.
    static ShellTestApp* Instance() { return dynamic_cast<ShellTestApp*>(ZorvikApp::Instance()); }

    static constexpr std::string_view APP_COLOR = "2A7FB8";
    static constexpr std::string_view APP_URL_PART = "shell";

    void GetShareInfo(const std::string& result, std::string& shareText, std::string& appName) const override;
    std::vector<AboutBlock> GetAppAboutBlocks() const override { return {}; }
    std::string GetSceneToReturnFromAbout() const override { return std::string(START_SCENE_NAME); }
    /// Stand-in for the game's application class, which will answer GetAppText
    /// itself: until it does, start-up points this at the game's text layer.
    /// Unset, the id itself is answered, so a missing text shows up.
    static inline std::string (*AppTextSource)(const std::string& id) = nullptr;
    std::string GetAppText(const std::string& id) const override { return AppTextSource ? AppTextSource(id) : id; }
    void GetFeedbackInfo(std::string& idTextMainDescription) const override { idTextMainDescription.clear(); }
    std::string GetAppUrlPart() const override { return std::string(APP_URL_PART); }
    int32_t GetCurrentPrivacyPolicyVersion() const override { return 1; }
    std::string GetAppColor() const override { return std::string(APP_COLOR); }
    std::vector<SceneTransition> GetFadeSceneTransitions() const override;

    /// Authored, so the first scene can give it the game's music.
    bool HasBackgroundMusic() const override { return hasBackgroundMusic; }

    template <class T>
    static void Describe(engine::TypeBuilder<T>& type) {
        ZorvikApp::Describe(type);
        type.Field("hasBackgroundMusic", &ShellTestApp::hasBackgroundMusic);
    }

private:
    bool hasBackgroundMusic = false;
};
