// The places where the application object's first-time initialisation hands
// over to subsystems that build on the shell (languages, audio, simulator,
// Android bridge). Those modules depend on the shell, not the other way round,
// so each fills its hook here at start-up; an empty hook is logged once at
// initialisation and its step does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/audio_hand_over.h"
#include "shell/language_hand_over.h"
#include "shell/simulator_hand_over.h"

struct ShellHandOvers {
    /// The app's declared languages and the device's own language report.
    /// Empty: the language list stays empty and a system language the
    /// platform does not know gives English; the language is still chosen
    /// and stored.
    std::shared_ptr<LanguageHandOver> languages;

    /// Finds the live audio manager, whose sounds the first-time initialisation
    /// prepares; nullptr when the scenes hold none. The audio module installs
    /// it; without it sounds are not initialised and no external sounds are
    /// registered.
    std::function<AudioHandOver*()> audioManager;

    /// Finds the live simulator, which gets the video jobs when the app asks for
    /// them and, while it is available, every screen that starts; nullptr when
    /// the scenes hold none (nothing happens: no video simulations are queued).
    std::function<SimulatorHandOver*()> simulator;

    /// Gives the app's recent-tasks entry its launcher icon, `productName` and
    /// the colour 0xAARRGGBB, swallowing every failure of the Java calls. Only the
    /// Android bridge provides it; on desktop builds nothing happens and the
    /// entry keeps its default look.
    std::function<void(const std::string& productName, uint32_t argb)> recentTasks;

    /// The process-wide hooks. Fill them before the first scene loads; main thread only.
    static ShellHandOvers& Current();
};
