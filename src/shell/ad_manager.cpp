// The inert advertising manager.
#include "shell/ad_manager.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

// Keeps one manager alive across scene loads and answers advertising calls with nothing. The first
// object to get here claims the shared handle; the static operations never read it, so they work
// with no manager at all.
void AdManager::OnCreate() {
    if (Instance() != nullptr) {
        GetWorld().Destroy(Object());
        // Returning here leaves the handle on the first manager.
        return;
    }
    instance = this;
    GetWorld().MarkSurvivesLoads(Object());
}

void AdManager::ManageBannerState(bool shouldHaveBanner, bool shouldHaveBannerNow) {
    (void)shouldHaveBanner;
    (void)shouldHaveBannerNow;
}

void AdManager::InitializeAdmobBanner(const std::any& bannerSize, const std::any& bannerPosition,
                                      const std::string& adUnitIdBannerAndroid, const std::string& adUnitIdBannerIos) {
    (void)bannerSize;
    (void)bannerPosition;
    (void)adUnitIdBannerAndroid;
    (void)adUnitIdBannerIos;
}

void AdManager::RequestRewardedVideo(const Callback& onRewardFailed) { (void)onRewardFailed; }

bool AdManager::ShowInterstitialIfNeeded(bool needed) {
    (void)needed;
    return false;
}

bool AdManager::ShowRewardedAd(const Callback& onReward, const Callback& onVideoClosed) {
    (void)onReward;
    (void)onVideoClosed;
    // Tells the caller at once that no video was shown; neither callback will report it.
    return false;
}
