// The fades between the shell's screens: which transitions fade, the fade-out
// that ends in loading the next scene, the fade-in over a new screen, and
// whether one runs. ZorvikApp owns one and hands it its authored templates.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/handle.h"
#include "shell/scene_transition.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class ZorvikAnimationController;

class SceneFader {
public:
    SceneFader();
    SceneFader(const SceneFader&) = delete;
    SceneFader& operator=(const SceneFader&) = delete;

    /// The transitions that fade; until this is called, none does.
    void SetTransitions(std::vector<SceneTransition> transitions) { this->transitions = std::move(transitions); }
    /// Whether `transition` matches one of them; false for none.
    bool Fades(const std::optional<SceneTransition>& transition) const;
    /// A fade counts while its object exists: a scene left another way during
    /// a fade takes the fade object with it, and its finish never comes.
    bool IsFading() const;

    /// Builds the fade-out from `templ` under `parent` (nullptr: a root), and
    /// runs `loadScene` when it has finished; at once when it cannot be built,
    /// so that a broken fade never keeps the app on its screen. The fade-out
    /// object goes with the scene that holds it.
    void FadeOut(engine::World& world, const engine::TemplateRef& templ, engine::SceneObject* parent,
                 std::function<void()> loadScene);
    /// Builds the fade-in from `templ` under `parent`; it destroys itself once finished.
    void FadeIn(engine::World& world, const engine::TemplateRef& templ, engine::SceneObject* parent);

private:
    struct Running {
        bool in = false;
        bool out = false;
    };

    /// nullptr (logged) when the template cannot be built or has no ZorvikAnimationController.
    static ZorvikAnimationController* Instantiate(engine::World& world, const engine::TemplateRef& templ,
                                                  engine::SceneObject* parent);

    /// Unset until the app reads its list at the first-time initialisation.
    std::optional<std::vector<SceneTransition>> transitions;
    /// The finish callbacks hold it weakly: a fade may end after the app is gone.
    std::shared_ptr<Running> running;
    engine::Handle<engine::SceneObject> fadeInObject;
    engine::Handle<engine::SceneObject> fadeOutObject;
};
