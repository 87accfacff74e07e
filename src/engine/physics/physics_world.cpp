// Keeps Box2D in step with the scene and turns its contacts into trigger calls.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <numbers>

#include <box2d/box2d.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

namespace {

// Follow-up rounds of ends caused by trigger calls; a chain longer than this
// waits for the next safe point.
constexpr int MAX_SETTLE_ROUNDS = 16;

uint64_t PairKey(const Collider2D& a, const Collider2D& b) { return (uint64_t{a.Sequence()} << 32) | b.Sequence(); }

// Box2D keeps a fixture's user data as an integer; it holds the collider's address.
Collider2D* ColliderOf(b2Fixture& fixture) {
    return reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr)
}

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

// Box2D calls these during its step (and when bodies or fixtures go away), when
// its world is locked: they only count, and nothing else is touched.
class PhysicsWorld::ContactCounter final : public b2ContactListener {
public:
    explicit ContactCounter(PhysicsWorld& owner) : owner(&owner) {}
    void BeginContact(b2Contact* contact) override { owner->Touch(*contact, +1); }
    void EndContact(b2Contact* contact) override { owner->Touch(*contact, -1); }

private:
    PhysicsWorld* owner;
};

PhysicsWorld::PhysicsWorld()
    : counter(std::make_unique<ContactCounter>(*this)), simulation(std::make_unique<b2World>(b2Vec2(0, 0))) {
    simulation->SetContactListener(counter.get());
    // Sleeping bodies would stop updating their contacts.
    simulation->SetAllowSleeping(false);
    // Room for the contacts of a busy level made once, so that play itself
    // never allocates for them: spare map nodes, buckets and event lists.
    pairs.reserve(RESERVED_PAIRS);
    for (uint64_t i = 0; i < RESERVED_PAIRS; ++i) pairs.emplace(i, Pair{});
    spareNodes.reserve(RESERVED_PAIRS);
    while (!pairs.empty()) spareNodes.push_back(pairs.extract(pairs.begin()));
    events.reserve(RESERVED_PAIRS);
    deliveryBatch.reserve(RESERVED_PAIRS);
    notifyScratch.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    if (World* live = World::CurrentOrNull()) live->RemoveSystem(*this);
    simulation->SetContactListener(nullptr);
    for (Collider2D* c : colliders) {
        c->physics = nullptr;
        c->body = nullptr;  // the b2World below frees the bodies
    }
    for (Rigidbody2D* r : rigidbodies) r->physics = nullptr;
}

size_t PhysicsWorld::ContactCount() const {
    return static_cast<size_t>(
        std::count_if(pairs.begin(), pairs.end(), [](const auto& p) { return p.second.delivered; }));
}

// --- Registry -------------------------------------------------------------

void PhysicsWorld::Register(Collider2D& collider) {
    assert(!stepping && "colliders may not join during the Box2D step");
    if (collider.physics != nullptr) return;
    collider.physics = this;
    collider.registryIndex = colliders.size();
    colliders.push_back(&collider);
    collider.rigidbody = collider.GetComponent<Rigidbody2D>();
    collider.shapeDirty = true;

    b2BodyDef def;
    def.type = b2_staticBody;
    Vec3 p = collider.Object().Position();
    def.position.Set(p.x, p.y);
    def.angle = Radians(collider.Object().Rotation());
    def.gravityScale = 0;
    def.allowSleep = false;
    def.enabled = false;  // Sync turns it on once it has its shape
    collider.body = simulation->CreateBody(&def);
}

void PhysicsWorld::Unregister(Collider2D& collider) {
    assert(!stepping && "colliders may not leave during the Box2D step");
    if (collider.physics != this) return;
    if (collider.body != nullptr) {
        // Box2D reports the end of each fixture contact here; the pairs are dropped just after.
        simulation->DestroyBody(collider.body);
        collider.body = nullptr;
    }
    std::erase_if(pairs, [&](const auto& entry) { return entry.second.a == &collider || entry.second.b == &collider; });
    Collider2D* last = colliders.back();
    colliders[collider.registryIndex] = last;
    last->registryIndex = collider.registryIndex;
    colliders.pop_back();
    collider.physics = nullptr;
}

void PhysicsWorld::Register(Rigidbody2D& body) {
    if (body.physics != nullptr) return;
    body.physics = this;
    body.registryIndex = rigidbodies.size();
    rigidbodies.push_back(&body);
}

void PhysicsWorld::Unregister(Rigidbody2D& body) {
    if (body.physics != this) return;
    Rigidbody2D* last = rigidbodies.back();
    rigidbodies[body.registryIndex] = last;
    last->registryIndex = body.registryIndex;
    rigidbodies.pop_back();
    body.physics = nullptr;
}

// --- Contacts -------------------------------------------------------------

void PhysicsWorld::Touch(b2Contact& contact, int delta) {
    b2Fixture& fa = *contact.GetFixtureA();
    b2Fixture& fb = *contact.GetFixtureB();
    if (!fa.IsSensor() && !fb.IsSensor()) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    // Only addresses are compared: an ending contact may belong to an object
    // that is being freed.
    if (a == nullptr || b == nullptr || &a->Object() == &b->Object()) return;
    if (a->Sequence() > b->Sequence()) std::swap(a, b);
    uint64_t key = PairKey(*a, *b);
    if (delta > 0) {
        auto it = pairs.find(key);
        if (it == pairs.end()) {
            // A node of an ended pair is used again: contacts come and go all the time.
            if (!spareNodes.empty()) {
                auto node = std::move(spareNodes.back());
                spareNodes.pop_back();
                node.key() = key;
                node.mapped() = Pair{};
                it = pairs.insert(std::move(node)).position;
            } else {
                it = pairs.emplace(key, Pair{}).first;
            }
        }
        Pair& pair = it->second;
        pair.a = a;
        pair.b = b;
        ++pair.touching;
    } else if (auto it = pairs.find(key); it != pairs.end()) {
        --it->second.touching;
    }
}

void PhysicsWorld::ObjectDeactivated(SceneObject& object) {
    bool any = false;
    for (const auto& component : object.Components()) {
        auto* c = dynamic_cast<Collider2D*>(component.get());
        if (c == nullptr || c->physics != this) continue;
        if (!any) ++deactivations;
        any = true;
        c->lastDeactivated = deactivations;
    }
}

// --- The step -------------------------------------------------------------

// Bodies are placed, never integrated, so the length of the step does not matter.
void PhysicsWorld::PhysicsStep(World&, float) {
    assert(!delivering && !stepping && "PhysicsStep may not be called from a trigger callback");
    for (size_t i = 0; i < rigidbodies.size(); ++i) rigidbodies[i]->ApplyPendingMove();
    Settle(false);  // contacts ended since the last step, before Box2D reports anything new
    SyncBodies();
    stepping = true;
    // Only Box2D's contact finding is needed: b2World::Step would also run the
    // solver, which has nothing to do here but costs more than the contacts
    // (one island with its own timers per trigger body). The accessor is const
    // only because the world does not expect outside callers; the manager itself is not.
    auto& contacts = const_cast<b2ContactManager&>(simulation->GetContactManager());
    contacts.FindNewContacts();
    contacts.Collide();
    stepping = false;
    Settle(true);
}

void PhysicsWorld::BeforeDestroys(World&) {
    if (delivering) return;
    Settle(false);
}

void PhysicsWorld::SyncBodies() {
    // Sync creates no objects and calls no hooks, so the registry stays as it is.
    for (Collider2D* c : colliders) Sync(*c);
}

void PhysicsWorld::Sync(Collider2D& c) {
    b2Body& body = *c.body;
    if (!c.IsActiveAndEnabled()) {
        if (body.IsEnabled()) body.SetEnabled(false);  // ends its Box2D contacts
        return;
    }
    SceneObject& object = c.Object();

    b2BodyType type = b2_staticBody;
    if (c.IsTrigger()) {
        // Box2D makes contacts only when one side is dynamic; a trigger is a
        // dynamic body without gravity that is placed every step.
        type = b2_dynamicBody;
    } else if (const Rigidbody2D* rb = c.rigidbody.Get();
               rb != nullptr && rb->IsActiveAndEnabled() && rb->GetBodyType() == Rigidbody2D::BodyType::Kinematic) {
        type = b2_kinematicBody;
    }
    if (body.GetType() != type) body.SetType(type);

    Vec3 scale3 = object.Scale();
    Vec2 scale{scale3.x, scale3.y};
    if (c.shapeDirty || !(scale == c.builtScale)) {
        for (b2Fixture* f = body.GetFixtureList(); f != nullptr;) {
            b2Fixture* next = f->GetNext();
            body.DestroyFixture(f);
            f = next;
        }
        b2FixtureDef def;
        def.isSensor = c.IsTrigger();
        def.density = 0;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.BuildShape(body, def, scale);
        c.builtScale = scale;
        c.shapeDirty = false;
    }

    Vec3 p = object.Position();
    b2Vec2 position(p.x, p.y);
    float angle = Radians(object.Rotation());
    if (!(body.GetPosition() == position) || body.GetAngle() != angle) body.SetTransform(position, angle);
    if (!body.IsEnabled()) body.SetEnabled(true);
}

void PhysicsWorld::Settle(bool withBegins) {
    CollectEvents(withBegins);
    for (int round = 0; round < MAX_SETTLE_ROUNDS && !events.empty(); ++round) {
        Deliver();
        CollectEvents(false);
    }
    // What is left over goes out at the next safe point.
    events.clear();
}

void PhysicsWorld::CollectEvents(bool withBegins) {
    events.clear();
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& p = it->second;
        bool live = p.touching > 0 && p.a->IsActiveAndEnabled() && p.b->IsActiveAndEnabled();
        if (p.delivered) {
            bool hiddenSince = p.a->lastDeactivated > p.beganAt || p.b->lastDeactivated > p.beganAt;
            if (!live || hiddenSince) {
                p.delivered = false;
                events.push_back({false, it->first, p.a, p.b});
            }
        } else if (live && withBegins) {
            events.push_back({true, it->first, p.a, p.b});
        }
        if (!p.delivered && p.touching <= 0) {
            auto next = std::next(it);
            spareNodes.push_back(pairs.extract(it));
            it = next;
        } else {
            ++it;
        }
    }
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        if (x.begin != y.begin) return !x.begin;  // ends first
        return x.key < y.key;
    });
}

void PhysicsWorld::Deliver() {
    // Callbacks may hide, destroy or create objects and colliders; none of that
    // reaches this list or frees memory before phase 6.
    // The two lists trade buffers, so both keep their capacity from frame to frame.
    std::vector<Event>& batch = deliveryBatch;
    batch.swap(events);
    events.clear();
    delivering = true;
    for (const Event& e : batch) {
        if (e.begin) {
            auto it = pairs.find(e.key);
            // An earlier call of this batch may have hidden one of the two.
            if (it == pairs.end() || !e.a->IsActiveAndEnabled() || !e.b->IsActiveAndEnabled()) continue;
            it->second.delivered = true;
            it->second.beganAt = deactivations;
        }
        SceneObject& a = e.a->Object();
        SceneObject& b = e.b->Object();
        Notify(a, b, e.begin);
        Notify(b, a, e.begin);
    }
    delivering = false;
    batch.clear();
}

void PhysicsWorld::Notify(SceneObject& target, SceneObject& other, bool begin) {
    if (!target.ActiveInHierarchy()) return;
    // A callback may add components to its object; the snapshot keeps the walk
    // off the object's own list. Calls do not nest, so one scratch list serves.
    std::vector<Handle<Component>>& recipients = notifyScratch;
    recipients.clear();
    for (const auto& c : target.Components()) recipients.emplace_back(c.get());
    for (const Handle<Component>& h : recipients) {
        Component* c = h.Get();
        if (c == nullptr || !c->IsActiveAndEnabled()) continue;
        if (begin) {
            c->OnTriggerBegin(other);
        } else {
            c->OnTriggerEnd(other);
        }
    }
}

}  // namespace engine
