// The consent screen (scene "Agreement"): the player chooses between
// personalised and non-personalised adverts, reads about the advertising
// partners, or rejects both and leaves the app. A choice is saved in the
// consent record, the advertising manager is told, and the start screen
// follows. The screen cannot be left with the back key without an answer:
// back only leaves the partners or non-personalised panel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "shell/att_manager.h"
#include "shell/gdpr.h"
#include "shell/interface_scene.h"

class InterfaceAgreement : public InterfaceScene {
public:
    /// The page of the publisher's web server that lists the advertising
    /// network's technology providers.
    static constexpr std::string_view ADMOB_PROVIDERS_PATH = "/admob-providers.html";

    /// Shows the app's icon and name in their holders, offers personalised
    /// adverts only when the app allows them, shows the main panel, connects
    /// the tracking-permission answer, and reports the screen.
    void OnStart() override;
    /// Leaves the partners or non-personalised panel; on the main panel it does nothing.
    void OnSceneBack() override;

    void OnClickAcceptPersonalized() { AcceptPersonalized(); }
    void OnClickFriendlyDialogChooseAdsPersonalized() { AcceptPersonalized(); }
    void OnClickAcceptNonPersonalized() { AcceptNonPersonalized(); }
    void OnClickFriendlyDialogNonPersonalizedAgree() { AcceptNonPersonalized(); }
    /// Saves Unknown (with date and versions), then quits the app.
    void OnClickReject();
    void OnClickFriendlyDialogChooseAdsPartners();
    void OnClickFriendlyDialogChooseAdsNonPersonalized();
    void OnClickFriendlyDialogPartnersAppPolicy() { OpenPrivacyPolicy(); }
    void OnClickFriendlyDialogNonPersonalizedAppPolicy() { OpenPrivacyPolicy(); }
    void OnClickFriendlyDialogPartnersAdMobProviders();
    void OnClickFriendlyDialogPartnersBack();
    void OnClickFriendlyDialogNonPersonalizedBack();
    /// The tracking-permission answer: "Authorized" saves Personalized, any
    /// other message Nonpersonalized; then the choice is accepted.
    void AppTransparencyTrackingModal(const std::string& message);

    static void Describe(engine::TypeBuilder<InterfaceAgreement>& type) {
        InterfaceScene::Describe(type);
        type.Field("panelChooseAds", &InterfaceAgreement::panelChooseAds)
            .Field("buttonPersonalized", &InterfaceAgreement::buttonPersonalized)
            .Field("buttonNonPersonalized", &InterfaceAgreement::buttonNonPersonalized)
            .Field("panelPartners", &InterfaceAgreement::panelPartners)
            .Field("panelNonPersonalized", &InterfaceAgreement::panelNonPersonalized)
            .Field("attManager", &InterfaceAgreement::attManager)
            .Field("imageAppIconHolders", &InterfaceAgreement::imageAppIconHolders)
            .Field("textAppNameHolders", &InterfaceAgreement::textAppNameHolders)
            .Method("OnClickAcceptPersonalized", &InterfaceAgreement::OnClickAcceptPersonalized)
            .Method("OnClickFriendlyDialogChooseAdsPersonalized",
                    &InterfaceAgreement::OnClickFriendlyDialogChooseAdsPersonalized)
            .Method("OnClickAcceptNonPersonalized", &InterfaceAgreement::OnClickAcceptNonPersonalized)
            .Method("OnClickFriendlyDialogNonPersonalizedAgree",
                    &InterfaceAgreement::OnClickFriendlyDialogNonPersonalizedAgree)
            .Method("OnClickReject", &InterfaceAgreement::OnClickReject)
            .Method("OnClickFriendlyDialogChooseAdsPartners",
                    &InterfaceAgreement::OnClickFriendlyDialogChooseAdsPartners)
            .Method("OnClickFriendlyDialogChooseAdsNonPersonalized",
                    &InterfaceAgreement::OnClickFriendlyDialogChooseAdsNonPersonalized)
            .Method("OnClickFriendlyDialogPartnersAppPolicy",
                    &InterfaceAgreement::OnClickFriendlyDialogPartnersAppPolicy)
            .Method("OnClickFriendlyDialogNonPersonalizedAppPolicy",
                    &InterfaceAgreement::OnClickFriendlyDialogNonPersonalizedAppPolicy)
            .Method("OnClickFriendlyDialogPartnersAdMobProviders",
                    &InterfaceAgreement::OnClickFriendlyDialogPartnersAdMobProviders)
            .Method("OnClickFriendlyDialogPartnersBack", &InterfaceAgreement::OnClickFriendlyDialogPartnersBack)
            .Method("OnClickFriendlyDialogNonPersonalizedBack",
                    &InterfaceAgreement::OnClickFriendlyDialogNonPersonalizedBack);
    }

private:
    void AcceptPersonalized();
    void AcceptNonPersonalized();
    /// Tells the advertising manager, then loads the start screen.
    void OnAdsAccepted();
    void OpenPrivacyPolicy();
    void OpenUrl(const std::string& url);
    /// Hides `from` and shows `to`; a missing panel is logged.
    void SwitchPanel(engine::SceneObject* from, engine::SceneObject* to);

    engine::Handle<engine::SceneObject> panelChooseAds;
    engine::Handle<engine::SceneObject> buttonPersonalized;
    engine::Handle<engine::SceneObject> buttonNonPersonalized;
    engine::Handle<engine::SceneObject> panelPartners;
    engine::Handle<engine::SceneObject> panelNonPersonalized;
    engine::Handle<AttManager> attManager;
    std::vector<engine::Handle<engine::Image>> imageAppIconHolders;
    std::vector<engine::Handle<engine::Text>> textAppNameHolders;
};
