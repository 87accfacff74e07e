// The consent screen's panels and choices.
#include "shell/interface_agreement.h"

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "shell/ad_manager.h"
#include "shell/shell_settings.h"
#include "shell/zorvik_app.h"

// Runs the consent screen: start-up fills in the app's icon and name and shows the choice panel,
// and clicks swap that panel with one of two detail panels. An accepting choice, or a tracking
// answer, goes through Gdpr::SaveGdprStatus and then OnAdsAccepted, which loads the start scene; a
// rejection quits the app instead. Panels and widgets are held by handles that may be empty, so
// each is checked before use.
void InterfaceAgreement::OnStart() {
    InterfaceScene::OnStart();
    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        engine::Log::Error("InterfaceAgreement: no application object; the first scene did not run");
        return;
    }
    for (const auto& holder : imageAppIconHolders) {
        if (engine::Image* image = holder.Get()) image->SetSprite(app->ImageAgreementIcon());
    }
    const std::string appName = app->GetAppText("AppName");
    for (const auto& holder : textAppNameHolders) {
        if (engine::Text* text = holder.Get()) text->SetText(appName);
    }
    if (engine::SceneObject* button = buttonPersonalized.Get()) button->SetActive(app->AllowPersonalizedAds());
    if (engine::SceneObject* panel = panelChooseAds.Get()) {
        panel->SetActive(true);
    } else {
        engine::Log::Error("InterfaceAgreement: panelChooseAds is null");
    }
    // No platform this shell runs on has the tracking-transparency dialog, so
    // buttonNonPersonalized always stays.
    if (AttManager* att = attManager.Get()) {
        // Captures a handle and not this, so an answer that arrives after the screen is destroyed
        // finds nullptr and is dropped.
        att->InitializeAttManager([self = engine::Handle<InterfaceAgreement>(this)](const std::string& message) {
            if (InterfaceAgreement* screen = self.Get()) screen->AppTransparencyTrackingModal(message);
        });
    }
    // Comes last, so the app gets the screen with its panels and texts already set.
    app->OnSceneStarted(*this);
}

// Closes at most one detail panel per press, back to the choice panel. With neither open nothing
// happens, so going back does not get past the choice.
void InterfaceAgreement::OnSceneBack() {
    engine::SceneObject* partners = panelPartners.Get();
    engine::SceneObject* nonPersonalized = panelNonPersonalized.Get();
    if (partners != nullptr && partners->ActiveSelf()) {
        OnClickFriendlyDialogPartnersBack();
    } else if (nonPersonalized != nullptr && nonPersonalized->ActiveSelf()) {
        OnClickFriendlyDialogNonPersonalizedBack();
    }
}

void InterfaceAgreement::AcceptPersonalized() {
    // Saved before the start scene is requested, so the answer is already in the store when that
    // scene runs.
    Gdpr::SaveGdprStatus(Gdpr::GdprStatus::Personalized);
    OnAdsAccepted();
}

void InterfaceAgreement::AcceptNonPersonalized() {
    Gdpr::SaveGdprStatus(Gdpr::GdprStatus::Nonpersonalized);
    OnAdsAccepted();
}

void InterfaceAgreement::OnAdsAccepted() {
    AdManager::UpdateAdManagerStatus();
    ZorvikApp::LoadAppScene(std::string(ZorvikApp::START_SCENE_NAME));
}

void InterfaceAgreement::OnClickReject() {
    // Unknown stores an empty answer, so in an app with adverts EnsureGdprConsent asks again the
    // next time it is called.
    Gdpr::SaveGdprStatus(Gdpr::GdprStatus::Unknown);
    engine::Log::Info("InterfaceAgreement: advertising rejected; the app quits");
    GetWorld().GetHost().Quit();
}

void InterfaceAgreement::SwitchPanel(engine::SceneObject* from, engine::SceneObject* to) {
    // Both are checked before either changes; otherwise a missing target would leave the screen
    // with no panel.
    if (from == nullptr || to == nullptr) {
        engine::Log::Error("InterfaceAgreement: a panel of " + Object().Path() + " is null");
        return;
    }
    from->SetActive(false);
    to->SetActive(true);
}

void InterfaceAgreement::OnClickFriendlyDialogChooseAdsPartners() {
    SwitchPanel(panelChooseAds.Get(), panelPartners.Get());
}

void InterfaceAgreement::OnClickFriendlyDialogChooseAdsNonPersonalized() {
    SwitchPanel(panelChooseAds.Get(), panelNonPersonalized.Get());
}

void InterfaceAgreement::OnClickFriendlyDialogPartnersBack() { SwitchPanel(panelPartners.Get(), panelChooseAds.Get()); }

void InterfaceAgreement::OnClickFriendlyDialogNonPersonalizedBack() {
    SwitchPanel(panelNonPersonalized.Get(), panelChooseAds.Get());
}

void InterfaceAgreement::OpenUrl(const std::string& url) { GetWorld().GetHost().OpenUrl(url); }

void InterfaceAgreement::OpenPrivacyPolicy() {
    if (ZorvikApp* app = ZorvikApp::Instance()) OpenUrl(app->GetPrivacyPolicyUrl());
}

void InterfaceAgreement::OnClickFriendlyDialogPartnersAdMobProviders() {
    OpenUrl(std::string(ShellSettings::PUBLISHER_WEB_SERVER_ADDRESS) + std::string(ADMOB_PROVIDERS_PATH));
}

void InterfaceAgreement::AppTransparencyTrackingModal(const std::string& message) {
    engine::Log::Info("InterfaceAgreement recibido callback: " + message);
    // Any other text, "Denied" or an unknown one, counts as nonpersonalized and still goes on to
    // the start scene.
    const bool authorized =
        message == AttManager::ResultName(AttManager::AppTransparencyTrackingModalResult::Authorized);
    Gdpr::SaveGdprStatus(authorized ? Gdpr::GdprStatus::Personalized : Gdpr::GdprStatus::Nonpersonalized);
    OnAdsAccepted();
}
