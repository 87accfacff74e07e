// The calls into the device that the rest of the system makes without
// knowing the platform: the device language, vibration, orientation,
// auto-rotate, mobile-services availability, file-address exposure, and the
// clipboard. Every plugin operation makes its plugin, uses it, releases it,
// and answers its fallback when anything fails. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/zorvik_language.h"

class DevicePlugin;

class ZorvikToolsPlugin {
public:
    /// Makes the plugin for one call; throws when there is no current activity.
    using PluginFactory = std::function<std::unique_ptr<DevicePlugin>()>;

    /// Puts `text` on the system clipboard. Failures reach the caller:
    /// std::runtime_error when there is no world or the system refuses.
    static void CopyToClipboard(const std::string& text);
    /// Hindi for the device code "hin", Croatian for "hrv" (exactly, lower
    /// case), Unknown for any other code and when the call fails.
    static ZorvikLanguage GetExtendedSystemLanguage();
    /// The language of a device code, as GetExtendedSystemLanguage reads it.
    static ZorvikLanguage LanguageFromDeviceCode(const std::string& code);
    static bool IsHmsAvailable();
    static bool DisableDeathOnFileUriExposure();
    static bool IsAutoRotateEnabledInDevice();
    static bool IsCurrentlyPortrait();
    static bool IsCurrentlyLandscape();
    /// A failure is written to the log.
    static void Vibrate(int64_t milliseconds);

    /// Replaces how plugins are made (tests); an empty factory restores the
    /// desktop plugin of the current world's platform.
    static void SetPluginFactory(PluginFactory factory);

private:
    static std::unique_ptr<DevicePlugin> MakePlugin();
    /// The plugin's answer, or `fallback` when making or calling it throws.
    template <class Result, class Call>
    static Result CallPlugin(Call call, Result fallback);
};
