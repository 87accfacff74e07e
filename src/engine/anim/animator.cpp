// Stepping an animator's state machine and posing its object.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_state_listener.h"
#include "engine/core/data_error.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/graphic.h"

namespace engine {

namespace {

// Frame deltas are floats; a state of 0.35 s stepped by 0.05 s must end on the
// seventh step, not the eighth.
constexpr double END_SLACK = 1e-5;
// Listeners that keep entering states from OnStateEnter would recurse forever.
constexpr int MAX_NESTED_ENTERS = 16;

// Covers the object itself and, by recursion, its whole subtree. Each Graphic gets the value as it
// stands, so an alpha set elsewhere lasts only until the next pose with an alpha track.
void SetAlphaBelow(SceneObject& object, float alpha) {
    for (const auto& c : object.Components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->SetAlpha(alpha);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) SetAlphaBelow(object.Child(i), alpha);
}

}  // namespace

std::string_view Animator::CurrentState() const {
    if (data == nullptr || state < 0) return {};
    return data->States()[state].name;
}

std::string Animator::Where() const { return "Animator on " + Object().Path(); }

void Animator::SetTrigger(std::string_view name) {
    // Only warns: the trigger is stored all the same. Before OnCreate there is no data to check
    // against, so a trigger set that early is kept silently until the first step.
    if (data != nullptr && !data->UsesTrigger(name)) {
        Log::Warning(Where() + ": no transition of " + data->File() + " uses the trigger \"" + std::string(name) +
                     "\"");
    }
    if (FindTrigger(name) != nullptr) return;
    for (Trigger& t : triggers) {
        if (!t.set) {
            t.name.assign(name);
            t.set = true;
            return;
        }
    }
    triggers.push_back({std::string(name), true});
}

void Animator::ResetTrigger(std::string_view name) {
    if (Trigger* t = FindTrigger(name)) t->set = false;
}

Animator::Trigger* Animator::FindTrigger(std::string_view name) {
    for (Trigger& t : triggers) {
        if (t.set && t.name == name) return &t;
    }
    return nullptr;
}

bool Animator::Play(std::string_view name) {
    if (data == nullptr) {
        Log::Error(Where() + ": cannot play \"" + std::string(name) + "\" without a controller");
        return false;
    }
    int index = data->FindState(name);
    if (index < 0) {
        Log::Error(Where() + ": no state \"" + std::string(name) + "\" in " + data->File());
        return false;
    }
    Enter(index);
    return true;
}

void Animator::OnCreate() {
    if (!controller.IsSet()) {
        Log::Error(Where() + ": no controller is set, so it does nothing");
        return;
    }
    try {
        data = AnimationData::Load(GetWorld(), controller.path);
    } catch (const DataError& e) {
        Log::Error(std::string(e.what()) + " (" + Where() + " does nothing)");
        return;
    }
    // Posing and listeners wait for OnStart: the other components of the
    // object may not have had their OnCreate yet, and code that just
    // instantiated the object may still move it.
    state = data->InitialState();
}

void Animator::OnStart() {
    // A count above zero means Play ran before OnStart, and entering the initial state now would
    // undo it.
    if (data != nullptr && enterCount == 0) Enter(data->InitialState());
}

void Animator::OnUpdate() {
    if (data == nullptr) {
        Component::OnUpdate();  // inert for good: leave the frame's update list
        return;
    }
    const Clock& clock = GetWorld().Time();
    Advance(unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void Animator::Advance(float seconds) {
    Handle<Animator> self(this);
    // Only a taken transition runs listeners, so only then can the animator be gone. If it lives
    // on, the state is looked up after this line, because the transition has changed it.
    if (TakeTriggerTransition() && !self) return;

    const AnimationData::State& s = data->States()[state];
    if (s.loop) {
        time += seconds;
        bool looped = time >= s.length - END_SLACK;
        if (looped) {
            // With length 0.5, a time of 0.53 wraps to 0.03. A time of 0.499995 counts as looped
            // through the slack, but fmod leaves it unchanged, so the next line turns it into 0.
            time = std::fmod(time, static_cast<double>(s.length));
            if (time >= s.length - END_SLACK) time = 0;
        }
        ApplyPose();
        if (looped) CallEvent(s);
        return;
    }
    if (ended) return;
    time += seconds;
    if (time < s.length - END_SLACK) {
        ApplyPose();
        return;
    }
    ReachEnd();
}

// Walks the transitions, not the triggers, so file order decides when several triggers are set.
// One is taken per call; the others stay set for later steps.
bool Animator::TakeTriggerTransition() {
    for (const AnimationData::Transition& t : data->Transitions()) {
        if (t.onEnd || (t.from != AnimationData::Transition::ANY && t.from != state)) continue;
        Trigger* set = FindTrigger(t.trigger);
        if (set == nullptr) continue;
        // Cleared before Enter, so that a listener setting the same trigger again has it kept for
        // the next step. Enter may also lead to a longer trigger list, after which this pointer
        // could dangle.
        set->set = false;
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::ReachEnd() {
    const AnimationData::State& s = data->States()[state];
    time = s.length;
    // Set before the event: if the event plays another state, Enter resets this to false, and
    // setting it afterwards would freeze the new state.
    ended = true;
    ApplyPose();
    Handle<Animator> self(this);
    // The count, not the state index, shows whether the event moved the animator: playing the same
    // state again leaves the index alike but raises the count.
    unsigned entered = enterCount;
    CallEvent(s);
    // The event may have destroyed the object or played another state.
    if (!self || enterCount != entered) return;
    const auto& transitions = data->Transitions();
    auto next = std::find_if(transitions.begin(), transitions.end(),
                             [&](const AnimationData::Transition& t) { return t.onEnd && t.from == state; });
    if (next != transitions.end()) Enter(next->to);
}

void Animator::Enter(int index) {
    if (enterDepth >= MAX_NESTED_ENTERS) {
        Log::Error(Where() + ": state \"" + data->States()[index].name +
                   "\" not entered; state listeners keep entering states from OnStateEnter");
        return;
    }
    state = index;
    time = 0;
    ended = false;
    // Frame indices belong to one state, so index 0 of the new state must not pass for index 0 of
    // the old one.
    frameShown = -1;
    unsigned entered = ++enterCount;
    ApplyPose();

    // Handles, not pointers: a listener may destroy components or the object.
    std::vector<Handle<Component>> listeners;
    // Collected before any call, because a listener may change the component list while it is
    // being walked.
    for (const auto& c : Object().Components()) {
        if (dynamic_cast<AnimationStateListener*>(c.get()) != nullptr) listeners.emplace_back(c.get());
    }
    Handle<Animator> self(this);
    std::string_view name = data->States()[index].name;
    ++enterDepth;
    for (const Handle<Component>& handle : listeners) {
        // A listener that entered another state has had the others told of that one.
        if (!self || enterCount != entered) break;
        Component* c = handle.Get();
        if (c == nullptr || !c->Enabled()) continue;
        dynamic_cast<AnimationStateListener*>(c)->OnStateEnter(*this, name);
    }
    --enterDepth;  // the memory outlives a destroy until the end of the frame
}

void Animator::ApplyPose() {
    const AnimationData::State& s = data->States()[state];
    SceneObject& object = Object();
    // Captured once, so that poses do not pile up: a scale of 0.5 held for two frames gives half
    // the base, not a quarter.
    if (!posed) {
        posed = true;
        baseScale = object.LocalScale();
        basePosition = object.LocalPosition();
    }
    auto t = static_cast<float>(time);
    // The sprite is set only when the frame index changes; before the first frame's time the index
    // is -1 and the former sprite stays.
    if (int frame = s.FrameAt(t); frame >= 0 && frame != frameShown) {
        frameShown = frame;
        if (Graphic* g = object.GetComponent<Graphic>()) g->SetSprite(s.frames[frame].sprite);
    }
    if (s.alpha) SetAlphaBelow(object, s.alpha->Sample(t).x);
    if (s.scale) {
        Vec2 m = s.scale->Sample(t);
        object.SetLocalScale({baseScale.x * m.x, baseScale.y * m.y, baseScale.z});
    }
    if (s.offset) {
        Vec2 o = s.offset->Sample(t);
        object.SetLocalPosition(basePosition + Vec3{o.x, o.y, 0});
    }
}

void Animator::CallEvent(const AnimationData::State& s) {
    if (s.event.empty()) return;
    // The call is tried every time, but the warning comes once per animator, even if another
    // state's event is missing too.
    if (!CallMethod(Object(), s.event) && !eventWarned) {
        eventWarned = true;
        Log::Warning(Where() + ": no component of the object offers \"" + s.event + "\", the end event of state \"" +
                     s.name + "\" in " + data->File());
    }
}

}  // namespace engine
