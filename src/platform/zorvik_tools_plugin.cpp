// Plugin calls with their fallbacks, and the clipboard.
#include "platform/zorvik_tools_plugin.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/device_plugin.h"

namespace {

// Device queries run through a short-lived plugin built by a replaceable factory, and a null
// plugin or an exception becomes the query's fallback. The factory is a function-local static,
// constructed on first use, so a replacement stays in force for later calls. Without one, plugins
// are built on the current world's host; clipboard writes go straight to that host, outside the
// fallback handling.
ZorvikToolsPlugin::PluginFactory& Factory() {
    static ZorvikToolsPlugin::PluginFactory factory;
    return factory;
}

engine::Host& CurrentActivity() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) throw std::runtime_error("no current activity");
    return world->GetHost();
}

}  // namespace

void ZorvikToolsPlugin::SetPluginFactory(PluginFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<DevicePlugin> ZorvikToolsPlugin::MakePlugin() {
    if (Factory()) return Factory()();
    return std::make_unique<DevicePlugin>(CurrentActivity());
}

template <class Result, class Call>
Result ZorvikToolsPlugin::CallPlugin(Call call, Result fallback) {
    try {
        // Made inside the try, so the exception for a missing world also ends in the fallback.
        std::unique_ptr<DevicePlugin> plugin = MakePlugin();
        if (plugin == nullptr) return fallback;
        return call(*plugin);
    } catch (...) {
        return fallback;
    }
}

void ZorvikToolsPlugin::CopyToClipboard(const std::string& text) { CurrentActivity().SetClipboardText(text); }

ZorvikLanguage ZorvikToolsPlugin::LanguageFromDeviceCode(const std::string& code) {
    if (code == "hin") return ZorvikLanguage::Hindi;
    if (code == "hrv") return ZorvikLanguage::Croatian;
    return ZorvikLanguage::Unknown;
}

ZorvikLanguage ZorvikToolsPlugin::GetExtendedSystemLanguage() {
    // A failed call and an unmapped code both give Unknown, so callers cannot tell them apart.
    return CallPlugin([](DevicePlugin& p) { return LanguageFromDeviceCode(p.GetDeviceLanguage()); },
                      ZorvikLanguage::Unknown);
}

bool ZorvikToolsPlugin::IsHmsAvailable() {
    return CallPlugin([](DevicePlugin& p) { return p.IsHmsAvailable(); }, false);
}

bool ZorvikToolsPlugin::DisableDeathOnFileUriExposure() {
    return CallPlugin([](DevicePlugin& p) { return p.DisableDeathOnFileUriExposure(); }, false);
}

bool ZorvikToolsPlugin::IsAutoRotateEnabledInDevice() {
    return CallPlugin([](DevicePlugin& p) { return p.IsAutoRotateEnabled(); }, false);
}

bool ZorvikToolsPlugin::IsCurrentlyPortrait() {
    return CallPlugin([](DevicePlugin& p) { return p.IsCurrentlyPortrait(); }, false);
}

// Both orientation queries answer false on failure, so false here does not imply portrait.
bool ZorvikToolsPlugin::IsCurrentlyLandscape() {
    return CallPlugin([](DevicePlugin& p) { return p.IsCurrentlyLandscape(); }, false);
}

void ZorvikToolsPlugin::Vibrate(int64_t milliseconds) {
    try {
        std::unique_ptr<DevicePlugin> plugin = MakePlugin();
        // A null plugin is skipped without a log entry; only exceptions are logged.
        if (plugin != nullptr) plugin->Vibrate(milliseconds);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Vibrate: ") + e.what());
    } catch (...) {
        // Catches thrown values not derived from std::exception, which offer no what() text.
        engine::Log::Error("Vibrate: the call failed");
    }
}
