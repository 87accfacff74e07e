// Joining the physics world, and the shapes as Box2D fixtures.
#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

namespace {

// Enters colliders in the world's PhysicsWorld and turns box, circle and polygon shapes into
// fixtures on a body the caller supplies. JoinPhysics runs from OnCreate and again from OnStart,
// and does nothing once physics is set; OnDestroy and the destructor unregister while it is set.
// Each BuildShape bakes offset and scale into the geometry, because Box2D fixtures carry no scale,
// and adds nothing when the shape has no usable size.
uint32_t nextSequence = 1;

// Box2D welds corners closer than its slop and rejects pieces without area.
constexpr float MIN_EDGE = b2_linearSlop;
constexpr float MIN_AREA = b2_linearSlop * b2_linearSlop;

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); }

// Shoelace sum, positive for counter-clockwise outlines: the square (0,0), (1,0), (1,1), (0,1)
// adds 0 + 1 + 1 + 0 and gives 1.
float SignedArea(const std::vector<b2Vec2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) twice += b2Cross(p[i], p[(i + 1) % p.size()]);
    return twice / 2;
}

// Expects counter-clockwise order, where a right turn gives a negative cross product. Collinear
// corners give 0 and pass.
bool IsConvex(const std::vector<b2Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
    }
    return true;
}

// Points on an edge count as inside, so a corner that merely touches a candidate ear blocks it.
bool InTriangle(b2Vec2 q, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

void AddPolygon(b2Body& body, const b2FixtureDef& base, const b2Vec2* corners, int count) {
    b2PolygonShape shape;
    shape.Set(corners, count);
    b2FixtureDef def = base;
    // CreateFixture clones the shape, so pointing at a local is enough.
    def.shape = &shape;
    body.CreateFixture(&def);
}

/// Ear clipping of a counter-clockwise simple polygon; stops at whatever is
/// left when the outline crosses itself.
void AddTriangles(b2Body& body, const b2FixtureDef& base, const std::vector<b2Vec2>& p) {
    std::vector<size_t> left(p.size());
    std::iota(left.begin(), left.end(), size_t{0});
    auto emit = [&](size_t a, size_t b, size_t c) {
        // Slivers get no fixture, but the caller still removes their corner, so clipping goes on.
        if (Cross(p[a], p[b], p[c]) / 2 < MIN_AREA) return;
        b2Vec2 tri[3] = {p[a], p[b], p[c]};
        AddPolygon(body, base, tri, 3);
    };
    // Each pass removes one corner or returns, so the loop ends. A square loses one triangle here
    // and its last three corners form the second.
    while (left.size() > 3) {
        size_t m = left.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            size_t prev = left[(i + m - 1) % m], cur = left[i], next = left[(i + 1) % m];
            // A reflex or straight corner cannot be an ear.
            if (Cross(p[prev], p[cur], p[next]) <= 0) continue;
            bool blocked = false;
            for (size_t j : left) {
                if (j != prev && j != cur && j != next && InTriangle(p[j], p[prev], p[cur], p[next])) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            emit(prev, cur, next);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return;
    }
    if (left.size() == 3) emit(left[0], left[1], left[2]);
}

}  // namespace

Collider2D::Collider2D() : sequence(nextSequence++) {}

Collider2D::~Collider2D() {
    if (physics != nullptr) physics->Unregister(*this);
}

void Collider2D::SetTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    // The setter only marks the shape; no fixture is touched here.
    shapeDirty = true;
}

void Collider2D::SetOffset(Vec2 value) {
    if (offset == value) return;
    offset = value;
    shapeDirty = true;
}

void Collider2D::OnCreate() { JoinPhysics(); }

// A collider made before the PhysicsWorld was added gets a second chance here.
void Collider2D::OnStart() { JoinPhysics(); }

void Collider2D::OnDestroy() {
    if (physics != nullptr) physics->Unregister(*this);
}

void Collider2D::JoinPhysics() {
    if (physics != nullptr || !IsAlive()) return;
    if (PhysicsWorld* p = GetWorld().FindSystem<PhysicsWorld>()) p->Register(*this);
}

void BoxCollider2D::SetSize(Vec2 value) {
    if (size == value) return;
    size = value;
    ShapeChanged();
}

void BoxCollider2D::BuildShape(b2Body& body, const b2FixtureDef& base, Vec2 scale) const {
    // Box2D takes half extents, and they must be positive under mirrored scales: size (2, 1) at
    // scale (-3, 1) gives 3 and 0.5. The centre below keeps the sign, so the offset mirrors.
    float hx = std::fabs(size.x * scale.x) / 2;
    float hy = std::fabs(size.y * scale.y) / 2;
    // Written as a negation so that NaN is rejected along with zero.
    if (!(hx > 0 && hy > 0)) return;
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy, b2Vec2(Offset().x * scale.x, Offset().y * scale.y), 0);
    b2FixtureDef def = base;
    def.shape = &shape;
    body.CreateFixture(&def);
}

void CircleCollider2D::SetRadius(float value) {
    if (radius == value) return;
    radius = value;
    ShapeChanged();
}

void CircleCollider2D::BuildShape(b2Body& body, const b2FixtureDef& base, Vec2 scale) const {
    // A Box2D circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 at scale
    // (2, -3) gives 1.5.
    float r = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (!(r > 0)) return;
    b2CircleShape shape;
    shape.m_p.Set(Offset().x * scale.x, Offset().y * scale.y);
    shape.m_radius = r;
    b2FixtureDef def = base;
    def.shape = &shape;
    body.CreateFixture(&def);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> value) {
    points = std::move(value);
    ShapeChanged();
}

void PolygonCollider2D::BuildShape(b2Body& body, const b2FixtureDef& base, Vec2 scale) const {
    std::vector<b2Vec2> p;
    p.reserve(points.size());
    for (Vec2 q : points) {
        b2Vec2 v((q.x + Offset().x) * scale.x, (q.y + Offset().y) * scale.y);
        // Compares with the last corner kept, so a run of close points collapses onto its first.
        // The loop below does the same across the seam between last and first.
        if (p.empty() || b2Distance(p.back(), v) >= MIN_EDGE) p.push_back(v);
    }
    while (p.size() > 1 && b2Distance(p.front(), p.back()) < MIN_EDGE) p.pop_back();
    if (p.size() < 3) return;
    float area = SignedArea(p);
    if (std::fabs(area) < MIN_AREA) return;
    if (area < 0) std::reverse(p.begin(), p.end());  // mirrored scales and clockwise outlines
    // One Box2D polygon must be convex and has a vertex limit; other outlines become several
    // triangle fixtures on the same body.
    if (p.size() <= b2_maxPolygonVertices && IsConvex(p)) {
        AddPolygon(body, base, p.data(), static_cast<int>(p.size()));
    } else {
        AddTriangles(body, base, p);
    }
}

}  // namespace engine
