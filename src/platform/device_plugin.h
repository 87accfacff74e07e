// The desktop counterpart of the publisher's Android plugin: the same
// operations, answered from the window and the locale of the process. One is
// made for each call of ZorvikToolsPlugin and released after it.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Host;
}

class DevicePlugin {
public:
    /// Keeps a reference to the platform ("the current activity") for its own short life.
    explicit DevicePlugin(engine::Host& activity) : activity(&activity) {}
    virtual ~DevicePlugin() = default;

    /// No Huawei mobile services on a desktop.
    virtual bool IsHmsAvailable() { return false; }
    /// There is no strict-mode check of file addresses to switch off, so nothing was switched off.
    virtual bool DisableDeathOnFileUriExposure() { return false; }
    /// A desktop window does not turn with the device.
    virtual bool IsAutoRotateEnabled() { return false; }
    /// The window is taller than wide.
    virtual bool IsCurrentlyPortrait();
    /// The window is wider than tall; a square window is neither.
    virtual bool IsCurrentlyLandscape();
    /// A desktop cannot vibrate; the request is logged.
    virtual void Vibrate(int64_t milliseconds);
    /// The ISO 639-2 code of the locale's language ("hin", "hrv", "spa"); the
    /// language part itself when it already has three letters; "" when the
    /// locale names none.
    virtual std::string GetDeviceLanguage();

    /// The three-letter code for a two-letter one; "" for one it does not know.
    static std::string ThreeLetterCode(const std::string& twoLetterCode);

protected:
    engine::Host* activity;
};
