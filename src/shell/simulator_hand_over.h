// What the application object needs from the store-screenshot simulator: the
// video jobs of the first-time initialisation, and every screen that starts.
#pragma once

#include <vector>

#include "shell/zorvik_language.h"

class InterfaceScene;

class SimulatorHandOver {
public:
    virtual ~SimulatorHandOver() = default;

    /// Replaces the queue with one video job per language, in order, each with
    /// an empty resolution name, and clears the running job. Keeps no reference
    /// to its argument.
    virtual void SetVideoSimulations(const std::vector<ZorvikLanguage>& languages) = 0;
    /// Whether the simulator may act at all; false in the shipped configuration,
    /// where the application object then tells it nothing.
    virtual bool IsAvailable() const = 0;
    /// Takes the screen component of a scene that has just started; may start
    /// the next queued job when that screen is the start screen.
    virtual void OnSceneLoaded(InterfaceScene& sceneInterface) = 0;
};
