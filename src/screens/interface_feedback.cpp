// The feedback screen.
#include "screens/interface_feedback.h"

#include "engine/core/log.h"
#include "platform/zorvik_tools.h"
#include "shell/zorvik_app.h"
#include "texts/text_provider.h"

void InterfaceFeedback::OnStart() {
    InterfaceScene::OnStart();
    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        engine::Log::Error("InterfaceFeedback: no application object; the first scene did not run");
        return;
    }
    Initialize();
    app->OnSceneStarted(*this);
}

void InterfaceFeedback::Initialize() {
    const ZorvikApp* app = ZorvikApp::Instance();
    engine::Image* image = imageFeedback.Get();
    if (app == nullptr || image == nullptr) return;
    if (!app->ImageFeedback().IsSet()) engine::Log::Warning("InterfaceFeedback: the app has no imageFeedback");
    image->SetSprite(app->ImageFeedback());
}

// The scene change is only requested here and happens at the end of the
// frame, so the store page or the e-mail still opens in this call.
void InterfaceFeedback::OnRate() {
    RemoveFeedbackHeart();
    ZorvikTools::RequestRate();
}

void InterfaceFeedback::OnContact() {
    RemoveFeedbackHeart();
    ZorvikTools::RequestSendEmail(TextProvider::GetText("AppEmail"), TextProvider::GetText("AppFeedbackSubject"), "");
}

void InterfaceFeedback::RemoveFeedbackHeart() {
    if (ZorvikApp* app = ZorvikApp::Instance()) app->SetShowAskFeedback(false);
    OnClickBack();
}

void InterfaceFeedback::OnClickBack() {
    if (ZorvikApp* app = ZorvikApp::Instance()) app->OnFeedbackClickBack();
}
