// Settings of the build that the text catalogue's rows splice in: the
// publisher's contact address and legal name, and the privacy pages the about
// screen links to. They are the same for every app of the publisher.
#pragma once

#include <string_view>

// Placeholders in reserved domains until the publisher's real values are
// configured, so no mail or link can reach a stranger.
struct TextSettings {
    /// Where players write to (row "AppEmail").
    static constexpr std::string_view APP_EMAIL = "contact@publisher.invalid";
    /// Ends the copyright line (row "AboutCopyright").
    static constexpr std::string_view PUBLISHER_LEGAL_NAME = "Zorvik Interactive S.L.";
    /// The games-services provider's privacy policy.
    static constexpr std::string_view URL_PRIVACY_GPGS = "https://games-services.invalid/privacy";
    /// The "Quenzo Ads" network's privacy policy, in English, Spanish and Russian.
    static constexpr std::string_view URL_QUENZO_PRIVACY_EN = "https://quenzo-ads.invalid/privacy/en";
    static constexpr std::string_view URL_QUENZO_PRIVACY_ES = "https://quenzo-ads.invalid/privacy/es";
    static constexpr std::string_view URL_QUENZO_PRIVACY_RU = "https://quenzo-ads.invalid/privacy/ru";
    /// The publisher's page listing its advertising partners.
    static constexpr std::string_view URL_PRIVACY_AD_PROVIDERS = "https://publisher.invalid/ad-providers";
};
