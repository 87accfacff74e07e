// The publisher's apps.
#include "screens/app_info.h"

#include <array>

#include "engine/core/log.h"
#include "screens/interface_apps.h"
#include "texts/text_provider.h"

namespace {

// In AppId order.
constexpr std::array<AppInfo::Entry, AppInfo::NUM_APPS> ENTRIES{{
    {"Lumeno", "https://apps.example/android/lumeno", "https://apps.example/ios/lumeno"},
    {"Quillbeck", "https://apps.example/android/quillbeck", "https://apps.example/ios/quillbeck"},
    {"Ferrowind", "https://apps.example/android/ferrowind", "https://apps.example/ios/ferrowind"},
    {"Marblon", "https://apps.example/android/marblon", "https://apps.example/ios/marblon"},
    {"Tallyfox", "https://apps.example/android/tallyfox", ""},
    {"Orvelle", "https://apps.example/android/orvelle", "https://apps.example/ios/orvelle"},
    {"Brindle", "https://apps.example/android/brindle", ""},
    // This game: the store's details page of its package.
    {"Corsavo", "https://play.google.com/store/apps/details?id=invalid.publisher.corsavo", ""},
    {"Cindrapath", "https://apps.example/android/cindrapath", ""},
    {"Wordmoss", "https://apps.example/android/wordmoss", "https://apps.example/ios/wordmoss"},
}};

}  // namespace

// Turns an app id into a filled record. Find uses the id's number as an index into the fixed
// table, and Create joins that entry with looked-up texts and an icon from the screen. Position is
// the only link between id and entry, so a new app must take the same place in the enum and the
// table.
const AppInfo::Entry* AppInfo::Find(AppId id) {
    const auto index = static_cast<int>(id);
    // A cast can give the enum a number without a name, so both ends are checked: 9 gives the last
    // entry, 10 and -1 give nullptr.
    return index >= 0 && index < NUM_APPS ? &ENTRIES[static_cast<size_t>(index)] : nullptr;
}

// The Android address comes first here although the iOS member is initialized first. Both are
// strings, so swapped arguments would still compile.
AppInfo::AppInfo(std::string androidUrl, std::string iosUrl, std::string name, std::string description,
                 engine::AssetRef image)
    : iosUrl(std::move(iosUrl)), androidUrl(std::move(androidUrl)), name(std::move(name)),
      description(std::move(description)), image(std::move(image)) {}

std::optional<AppInfo> AppInfo::Create(AppId id, const InterfaceApps& interfaceApps) {
    const Entry* entry = Find(id);
    if (entry == nullptr) {
        engine::Log::Warning("AppInfo: no app with id " + std::to_string(static_cast<int>(id)) +
                             "; its row is skipped");
        return std::nullopt;
    }
    // A string_view does not join to a literal with +, hence the copy. Id 4 gives "Tallyfox", so
    // the name is looked up as "AppNameTallyfox", and its empty iOS address makes IsInIos false.
    const std::string key(entry->key);
    return AppInfo(std::string(entry->androidUrl), std::string(entry->iosUrl), TextProvider::GetText("AppName" + key),
                   TextProvider::GetText("AppDesc" + key), interfaceApps.Icon(id));
}
