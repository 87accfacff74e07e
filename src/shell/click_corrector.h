// Scales the UI's drag threshold with the screen density, so a tap on a dense
// phone screen is not taken for a drag. One lives per process; the application
// object calls Initialize at every screen start.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

class ClickCorrector : public engine::Component {
public:
    /// The live corrector, or nullptr; reads as nullptr once it is destroyed.
    static ClickCorrector* Instance() { return instance.Get(); }

    /// Keeps the first corrector across scene loads; a later one destroys its own object.
    void OnCreate() override;
    /// Sets the event system's drag threshold to int(dpi) * 6 / 210 pixels; does
    /// nothing when the loaded scenes have no event system.
    void Initialize();

private:
    static inline engine::Handle<ClickCorrector> instance;
};
