// Settings of the build that the shell's links are made from. They are the
// same for every app of the publisher; the app's own part (package name, path
// segment) comes from the application object.
#pragma once

#include <string_view>

struct ShellSettings {
    /// Base of the Android store's details pages.
    static constexpr std::string_view STORE_WEB_ADDRESS = "https://play.google.com";
    /// The publisher's web server. A placeholder in a reserved domain until the
    /// publisher's real address is configured, so no link can reach a stranger.
    static constexpr std::string_view PUBLISHER_WEB_SERVER_ADDRESS = "https://publisher.invalid";
};
