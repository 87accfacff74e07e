// The world's 2D physics: a Box2D world kept in step with the colliders'
// objects, whose contacts become trigger begin and end calls. Added to a World
// as a FrameSystem; colliders and rigidbodies find it with FindSystem.
//
// Trigger calls. A trigger contact is a pair of overlapping colliders of two
// different objects, at least one of them a trigger; solid pairs never make
// one. Box2D's contact callbacks only count fixture contacts per pair during
// the step; after it the pairs are compared with what was delivered, and every
// change becomes one call to each active and enabled component of both
// objects: ends first, then begins, each ordered by the pair's collider
// sequence numbers (lower first, and the lower collider's object first). A
// pair gets at most one begin and one end per step.
//
// Hiding or destroying an object, or disabling or destroying a collider, ends
// its contacts. The other object gets OnTriggerEnd; an object that is not active
// any more gets nothing. These ends are delivered at the first safe point:
// right after the trigger calls that caused them, at the start of the next
// physics step (before Box2D runs), or in BeforeDestroys, whichever comes first
// (so an object destroyed in OnUpdate is still valid memory as `other`).
// A contact that still overlaps begins again at the first step after its
// object is shown. Objects that go without a BeforeDestroys, such as those of
// a replaced scene or of a world that is torn down, end their contacts
// silently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/frame_order.h"

class b2Contact;
class b2World;

namespace engine {

class Collider2D;
class Component;
class Rigidbody2D;
class SceneObject;
class World;

class PhysicsWorld final : public FrameSystem {
public:
    PhysicsWorld();
    /// Takes itself off the live world and lets go of every collider, so it may
    /// end before or after the world it was added to.
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Moves bodies to their objects, updates Box2D's contacts and delivers trigger calls.
    /// Not re-entrant: may not be called from a trigger callback.
    void PhysicsStep(World& world, float seconds) override;
    /// Only records the fact; the ends go out at the next safe point.
    void ObjectDeactivated(SceneObject& object) override;
    /// Delivers the ends of contacts of objects that stopped being active.
    void BeforeDestroys(World& world) override;

    size_t ColliderCount() const { return colliders.size(); }
    /// Trigger contacts whose begin was delivered and whose end was not.
    size_t ContactCount() const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class ContactCounter;

    struct Pair {
        Collider2D* a = nullptr;  // the lower sequence number
        Collider2D* b = nullptr;
        int touching = 0;        // Box2D fixture contacts between the two
        bool delivered = false;  // OnTriggerBegin went out and OnTriggerEnd did not
        uint64_t beganAt = 0;    // deactivation count at the begin
    };
    struct Event {
        bool begin;
        uint64_t key;
        Collider2D* a;
        Collider2D* b;
    };

    /// Neither may be called during the Box2D step.
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);

    void Touch(b2Contact& contact, int delta);
    void SyncBodies();
    void Sync(Collider2D& collider);
    /// Compares the pairs with what was delivered and delivers the difference;
    /// begins only when `withBegins`. Repeats for ends that the calls caused.
    void Settle(bool withBegins);
    void CollectEvents(bool withBegins);
    void Deliver();
    void Notify(SceneObject& target, SceneObject& other, bool begin);

    std::unique_ptr<ContactCounter> counter;
    std::unique_ptr<b2World> simulation;
    std::vector<Collider2D*> colliders;  // each collider leaves in its destructor
    std::vector<Rigidbody2D*> rigidbodies;
    std::unordered_map<uint64_t, Pair> pairs;
    static constexpr size_t RESERVED_PAIRS = 256;
    std::vector<std::unordered_map<uint64_t, Pair>::node_type> spareNodes;
    std::vector<Handle<Component>> notifyScratch;
    std::vector<Event> events;
    std::vector<Event> deliveryBatch;  // the events Deliver is walking
    uint64_t deactivations = 0;
    bool delivering = false;
    bool stepping = false;
};

}  // namespace engine
