// The advertising manager of apps that show adverts. This system shows none,
// so every operation is inert: nothing is requested or shown, the questions
// answer false, and no callback given to it is ever called. One lives per
// process, on an object of the first scene that survives every scene load;
// later copies remove themselves.
#pragma once

#include <any>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"

class AdManager : public engine::Component {
public:
    using Callback = std::function<void()>;

    /// The live advertising manager, or nullptr.
    static AdManager* Instance() { return instance.Get(); }

    /// Keeps the first manager across scene loads; a later one destroys its own object.
    void OnCreate() override;

    static void UpdateAdManagerStatus() {}
    static void DisableAds() {}
    static void UpdateAdsState() {}
    static void DestroyBanner() {}
    static void ManageBannerState(bool shouldHaveBanner, bool shouldHaveBannerNow);
    static void InitializeAdmobBanner(const std::any& bannerSize, const std::any& bannerPosition,
                                      const std::string& adUnitIdBannerAndroid, const std::string& adUnitIdBannerIos);
    static void RequestRewardedVideo(const Callback& onRewardFailed);
    static bool ShowInterstitialIfNeeded(bool needed);
    static bool IsVideoRewardInitialized() { return false; }
    static bool IsWatchingRewardVideoAd() { return false; }
    static bool ShowRewardedAd(const Callback& onReward, const Callback& onVideoClosed);

private:
    static inline engine::Handle<AdManager> instance;
};
