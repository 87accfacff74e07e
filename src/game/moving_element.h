// The base of everything in a level that moves, aims, fires or sounds. It
// registers with the level's LevelController so the level can pause and
// resume the whole world at once, and it begins paused.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"

class LevelController;

class MovingElement : public engine::Component {
public:
    // Overridable operations, in their fixed order.
    void OnCreate() override;
    void OnStart() override;
    virtual void OnPause() { paused = true; }
    virtual void OnResume() { paused = false; }

    bool Poolable() const { return poolable; }
    void SetPoolable(bool value) { poolable = value; }
    bool Paused() const { return paused; }
    LevelController* GetLevelController() const;

    /// Joins or leaves the controller's list; nothing happens outside a level.
    void Register();
    void Unregister();

protected:
    bool poolable = false;
    engine::Handle<LevelController> levelController;
    bool paused = true;
};
