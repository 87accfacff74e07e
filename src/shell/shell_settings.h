// Settings of the build, in one place: the web addresses the shell's links
// and the text catalogue's rows are made from, and the publisher's contact
// address and legal name. They are the same for every app of the publisher;
// the app's own part (package name, path segment) comes from the application
// object. Placeholders in reserved domains until the publisher's real values
// are configured, so no mail or link can reach a stranger.
#pragma once

#include <string_view>

struct ShellSettings {
    /// Base of the Android store's details pages.
    static constexpr std::string_view STORE_WEB_ADDRESS = "https://play.google.com";
    /// The publisher's web server.
    static constexpr std::string_view PUBLISHER_WEB_SERVER_ADDRESS = "https://publisher.invalid";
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
