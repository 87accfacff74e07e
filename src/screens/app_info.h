// One of the publisher's apps as the other-apps screen lists it: store
// addresses, name, description and icon. Create knows the publisher's ten apps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/asset_refs.h"

class InterfaceApps;

class AppInfo {
public:
    /// The publisher's apps; Corsavo is this game.
    enum class AppId {
        Lumeno = 0,
        Quillbeck = 1,
        Ferrowind = 2,
        Marblon = 3,
        Tallyfox = 4,
        Orvelle = 5,
        Brindle = 6,
        Corsavo = 7,
        Cindrapath = 8,
        Wordmoss = 9
    };
    static constexpr int NUM_APPS = 10;

    /// What Create knows of each app. The addresses of the other apps are
    /// placeholders in a reserved domain until their store pages are configured.
    struct Entry {
        std::string_view key;  // "Corsavo": texts "AppNameCorsavo", "AppDescCorsavo", icon field "iconCorsavo"
        std::string_view androidUrl;
        std::string_view iosUrl;  // "" when the app is not on iOS
    };
    /// The entry of `id`, or nullptr for a value outside 0 to 9.
    static const Entry* Find(AppId id);

    AppInfo(std::string androidUrl, std::string iosUrl, std::string name, std::string description,
            engine::AssetRef image);

    /// The app's texts in the current language and its icon from `interfaceApps`;
    /// none for a value outside 0 to 9 (logged).
    static std::optional<AppInfo> Create(AppId id, const InterfaceApps& interfaceApps);

    const std::string& IosUrl() const { return iosUrl; }
    void SetIosUrl(std::string value) { iosUrl = std::move(value); }
    const std::string& AndroidUrl() const { return androidUrl; }
    void SetAndroidUrl(std::string value) { androidUrl = std::move(value); }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Description() const { return description; }
    void SetDescription(std::string value) { description = std::move(value); }
    const engine::AssetRef& Image() const { return image; }
    void SetImage(engine::AssetRef value) { image = std::move(value); }
    bool IsInIos() const { return !iosUrl.empty(); }
    bool IsInAndroid() const { return !androidUrl.empty(); }

private:
    std::string iosUrl;
    std::string androidUrl;
    std::string name;
    std::string description;
    engine::AssetRef image;
};
