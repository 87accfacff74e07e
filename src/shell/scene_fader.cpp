// A fade is a template with a ZorvikAnimationController whose animation calls
// back when it ends; the flags say which fade waits for that call.
#include "shell/scene_fader.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "shell/zorvik_animation_controller.h"

// FadeOut and FadeIn follow one pattern: raise a flag in running, build the template, keep a
// handle to its object, and let the animation's finish callback lower the flag. IsFading needs
// both the flag and the living object, so a fade stops counting when either is lost. The callbacks
// capture no pointer to the SceneFader, so they can still run after it is destroyed.
SceneFader::SceneFader() : running(std::make_shared<Running>()) {}

bool SceneFader::Fades(const std::optional<SceneTransition>& transition) const {
    if (!transitions) return false;
    for (const SceneTransition& listed : *transitions) {
        if (listed.Matches(transition)) return true;
    }
    return false;
}

bool SceneFader::IsFading() const { return (running->in && fadeInObject) || (running->out && fadeOutObject); }

ZorvikAnimationController* SceneFader::Instantiate(engine::World& world, const engine::TemplateRef& templ,
                                                   engine::SceneObject* parent) {
    engine::SceneObject* fade = world.Instantiate(templ, parent);
    if (fade == nullptr) return nullptr;  // Instantiate logged why
    auto* controller = fade->GetComponent<ZorvikAnimationController>();
    if (controller == nullptr) {
        engine::Log::Error("ZorvikApp: template \"" + templ.name + "\" has no ZorvikAnimationController; no fade");
        // The object is of no use without a controller to report its end, so it is removed; the
        // null controller returned below makes the caller take its no-fade path.
        world.Destroy(*fade);
    }
    return controller;
}

void SceneFader::FadeOut(engine::World& world, const engine::TemplateRef& templ, engine::SceneObject* parent,
                         std::function<void()> loadScene) {
    running->out = true;
    ZorvikAnimationController* controller = Instantiate(world, templ, parent);
    // Assigned on failure too, so the handle never keeps pointing at the object of an earlier
    // fade.
    fadeOutObject = controller != nullptr ? &controller->Object() : nullptr;
    if (controller == nullptr) {
        running->out = false;
        loadScene();
        return;
    }
    controller->InitializeAnimation(
        [weak = std::weak_ptr<Running>(running), loadScene = std::move(loadScene)](engine::SceneObject&) {
            // The flag goes down before the scene loads, so code run by loadScene no longer sees
            // this fade-out as running. The load happens even when the flags are gone.
            if (std::shared_ptr<Running> state = weak.lock()) state->out = false;
            loadScene();
        });
}

void SceneFader::FadeIn(engine::World& world, const engine::TemplateRef& templ, engine::SceneObject* parent) {
    running->in = true;
    ZorvikAnimationController* controller = Instantiate(world, templ, parent);
    fadeInObject = controller != nullptr ? &controller->Object() : nullptr;
    if (controller == nullptr) {
        running->in = false;
        return;
    }
    controller->InitializeAnimation([weak = std::weak_ptr<Running>(running)](engine::SceneObject& fade) {
        if (std::shared_ptr<Running> state = weak.lock()) state->in = false;
        // The world is taken from the fade object itself, because the callback captures only the
        // flags.
        fade.GetWorld().Destroy(fade);
    });
}
