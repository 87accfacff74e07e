// What the application object's first-time initialisation needs from the
// store-screenshot simulator when the app asks for video simulations.
#pragma once

#include <vector>

#include "shell/zorvik_language.h"

class SimulatorHandOver {
public:
    virtual ~SimulatorHandOver() = default;

    /// Replaces the queue with one video job per language, in order, each with
    /// an empty resolution name, and clears the running job. Keeps no reference
    /// to its argument.
    virtual void SetVideoSimulations(const std::vector<ZorvikLanguage>& languages) = 0;
};
