// The application object's advertising queries.
#include "engine/core/host.h"
#include "engine/core/world.h"
#include "shell/ad_manager.h"
#include "shell/gdpr.h"
#include "shell/interface_agreement.h"
#include "shell/zorvik_app.h"

// Derives advertising decisions from the consent record, the current scene and the ad manager, and
// stores nothing itself.
bool ZorvikApp::AskForGdprForShowingAds() const { return Gdpr::EnsureGdprConsent(); }

bool ZorvikApp::IsInAgreementScene() const {
    return dynamic_cast<const InterfaceAgreement*>(CurrentInterfaceScene()) != nullptr;
}

// All four conditions must hold; a screen exactly BANNER_MIN_SCREEN_HEIGHT high still qualifies.
bool ZorvikApp::ShouldHaveBanner() const {
    return AdManager::Instance() != nullptr && AppUsesBanner() && Gdpr::GetGdprStatus() != Gdpr::GdprStatus::Unknown &&
           GetWorld().GetHost().ScreenHeight() >= BANNER_MIN_SCREEN_HEIGHT;
}
