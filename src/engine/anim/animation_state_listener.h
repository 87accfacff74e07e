// Implemented by components that react to the states of an animator on their
// own object: a boat that removes itself once its explosion reaches "Dead", a
// screen that starts once its fade-in has begun.
#pragma once

#include <string_view>

namespace engine {

class Animator;

class AnimationStateListener {
public:
    /// Called from inside the animator's step or Play, after the state's first
    /// pose is applied. May change the animator's state or destroy the object;
    /// `state` is valid only during the call.
    virtual void OnStateEnter(Animator& animator, std::string_view state) = 0;

protected:
    ~AnimationStateListener() = default;
};

}  // namespace engine
