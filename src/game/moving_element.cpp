/*
 * Looks up the level controller once at creation and passes registration on to it through the
 * handle.
 */
#include "game/moving_element.h"

#include "engine/core/world.h"
#include "game/level_controller.h"

void MovingElement::OnCreate() { levelController = GetWorld().FindFirst<LevelController>(); }

void MovingElement::OnStart() {
    // The flag is read only here, so it must be set before the element starts.
    if (!poolable) Register();
}

void MovingElement::Register() {
    if (LevelController* controller = levelController.Get()) controller->RegisterMovingElement(*this);
}

void MovingElement::Unregister() {
    if (LevelController* controller = levelController.Get()) controller->UnregisterMovingElement(*this);
}

LevelController* MovingElement::GetLevelController() const { return levelController.Get(); }
