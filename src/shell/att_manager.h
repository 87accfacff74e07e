// The tracking-permission component of the consent screen. Only iOS asks the
// player for tracking permission; on the platforms this shell runs on the
// dialog is never shown and no answer ever arrives, so the callback stays
// uncalled. The answer, where there is one, is the name of a
// AppTransparencyTrackingModalResult value.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

class AttManager : public engine::Component {
public:
    enum class AppTransparencyTrackingModalResult { Authorized = 0, Denied = 1, Restricted = 2, NotDetermined = 3 };
    using Callback = std::function<void(const std::string&)>;

    /// The name of a result as the answer carries it ("Authorized", ...).
    static std::string_view ResultName(AppTransparencyTrackingModalResult result);

    /// Stores the callback the answer goes to; replaces an earlier one.
    void InitializeAttManager(Callback callback) { AppTransparencyTrackingModalCallback = std::move(callback); }
    /// Asks the system's tracking-permission dialog; nothing happens here.
    void ShowAppTransparencyTrackingModal() {}
    /// Where the system's answer arrives; the system never answers here.
    void OnAppTransparencyTrackingModalCallback(const std::string& message) { (void)message; }

    /// Initially unset.
    Callback AppTransparencyTrackingModalCallback;
};
