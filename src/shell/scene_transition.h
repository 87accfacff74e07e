// A pair of scene names: the scene being left and the one being loaded. The
// application object records the transition it performs and lists the ones
// that fade; a listed pair fades in both directions.
#pragma once

#include <optional>
#include <string>
#include <utility>

class SceneTransition {
public:
    SceneTransition(std::string sceneFrom, std::string sceneTo)
        : sceneFrom(std::move(sceneFrom)), sceneTo(std::move(sceneTo)) {}

    const std::string& SceneFrom() const { return sceneFrom; }
    const std::string& SceneTo() const { return sceneTo; }

    /// True for the same pair in either direction; false for no transition.
    bool Matches(const std::optional<SceneTransition>& other) const {
        if (!other) return false;
        return (sceneFrom == other->sceneFrom && sceneTo == other->sceneTo) ||
               (sceneTo == other->sceneFrom && sceneFrom == other->sceneTo);
    }

private:
    std::string sceneFrom;
    std::string sceneTo;
};
