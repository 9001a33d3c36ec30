// Contacts: which colliders touch after a step, and the enter/stay/exit callbacks that follow.
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace platform {

using bullet::ToVec3;

namespace {

// Manifold points closer than this count as touching; Bullet keeps points a little beyond contact.
constexpr float kTouchDistance = 0.005f;

// A null body is a static collider and a kinematic body does not count either, so a pair of solids
// needs at least one side for which this is true.
bool IsDynamic(const BodyProxy* body) {
    return body != nullptr && !body->rigidBody->isKinematic();
}

// What the pair rule needs to know of one side of a pair.
struct PairSide {
    const BodyProxy* body = nullptr;  // null for a static collider
    // For a body this is the hearing of all its solid colliders together, so the pair rule judges
    // the body as a whole, not the one child that ends up touching.
    const TriggerHearing* hearing = nullptr;
    bool trigger = false;
};

// False for an entry that is not one of ours.
bool SideOf(const btBroadphaseProxy* entry, PairSide& side) {
    const auto* object = static_cast<const btCollisionObject*>(entry->m_clientObject);
    // An object without a user pointer has no record to read. The false result makes PairFilter
    // accept the pair on its layers alone.
    if (object == nullptr || object->getUserPointer() == nullptr) return false;
    if (object->getUserIndex() == kBodyObject) {
        const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
        // `trigger` keeps its default of false here: a body's shape holds solid children only, and
        // its triggers have collision objects of their own.
        side = {body, &body->hearing};
        return true;
    }
    const auto* proxy = static_cast<const ColliderProxy*>(object->getUserPointer());
    // A trigger riding a body reports that body, which lets the filter reject the trigger against
    // its own body's solids.
    side = {proxy->body, &proxy->hearing, proxy->collider->isTrigger()};
    return true;
}

// Whether a listener on one side acts on the other side's colliders.
bool Hears(const TriggerHearing& self, const TriggerHearing& other) {
    // Subjects are compared as bits: with subjects 0110, a carried value of 0100 leaves 0100 and
    // is heard, while 1000 leaves nothing and is not.
    return self.anyCollider || (self.subjects & other.carried) != 0;
}

// Returning false keeps Bullet from making the pair at all, so GatherContacts sees no manifold for
// it. The answer stands for as long as the pair exists; a later change to a layer, a trigger flag
// or a hearing does not by itself undo it.
class PairFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
        // Both directions must agree. With group 2 and mask 4 against group 4 and mask 1, the
        // second test passes (4 & 4) but the first fails (2 & 1), so the pair is refused.
        const bool layers = (first->m_collisionFilterGroup & second->m_collisionFilterMask) != 0 &&
                            (second->m_collisionFilterGroup & first->m_collisionFilterMask) != 0;
        if (!layers) return false;
        PairSide a;
        PairSide b;
        if (!SideOf(first, a) || !SideOf(second, b)) return true;  // not one of ours: Bullet's own rule
        // The same rule as GatherContacts, decided once when the pair would be made.
        if (a.body == b.body) return false;  // two static colliders, or two parts of one body
        // One listening side is enough, and no dynamic body is asked for: a static trigger can
        // pair with a kinematic body.
        if (a.trigger || b.trigger) return Hears(*a.hearing, *b.hearing) || Hears(*b.hearing, *a.hearing);
        return IsDynamic(a.body) || IsDynamic(b.body);
    }
};

}  // namespace

// The caller owns the filter. Bullet keeps such callbacks by plain pointer, so the result must
// outlive its use by the pair cache.
std::unique_ptr<btOverlapFilterCallback> MakePairFilter() {
    return std::make_unique<PairFilter>();
}

// Rebuilds records_ and points_ from Bullet's manifolds, one record for each manifold that counts
// as a contact. It must run after the step and before DispatchContacts, which relies on the sorted
// order left here.
void PhysicsWorld::GatherContacts() {
    records_.clear();
    points_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int index = 0; index < manifolds; ++index) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(index);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        bool touching = false;
        for (int point = 0; point < count; ++point) {
            // The distance is negative when the shapes overlap, so deep contacts pass too. One
            // near point is enough for the whole manifold.
            touching = touching || manifold->getContactPoint(point).getDistance() <= kTouchDistance;
        }
        if (!touching) continue;
        const btManifoldPoint& first = manifold->getContactPoint(0);
        // For a body, the point's index picks the child collider; for an object with its own
        // collider record, Resolve ignores the index.
        ColliderProxy* proxy0 = Resolve(manifold->getBody0(), first.m_index0);
        ColliderProxy* proxy1 = Resolve(manifold->getBody1(), first.m_index1);
        if (proxy0 == nullptr || proxy1 == nullptr || proxy0 == proxy1) continue;
        const BodyProxy* body0 = proxy0->body;
        const BodyProxy* body1 = proxy1->body;
        if ((body0 == nullptr && body1 == nullptr) || body0 == body1) continue;
        const bool trigger = proxy0->collider->isTrigger() || proxy1->collider->isTrigger();
        if (!trigger && !IsDynamic(body0) && !IsDynamic(body1)) continue;

        // The lower id becomes a, whichever body Bullet lists first. Colliders 7 and 3 give the
        // key {3, 7} in every step, which lets DispatchContacts match the pair with its earlier
        // self.
        const bool zeroIsA = proxy0->id < proxy1->id;
        ContactRecord record;
        record.pair.a = zeroIsA ? proxy0 : proxy1;
        record.pair.b = zeroIsA ? proxy1 : proxy0;
        record.pair.key = {record.pair.a->id, record.pair.b->id};
        record.pair.trigger = trigger;
        // Points are referred to by position, not by pointer, because points_ may reallocate as it
        // grows. A first record with 4 points has firstPoint 0 and pointCount 4; the next starts
        // at 4.
        record.firstPoint = points_.size();
        if (!trigger) {
            // Bullet's normal points from body 1 toward body 0; points are stored from a's side.
            const float sign = zeroIsA ? 1.0f : -1.0f;
            // Every point of a touching manifold is stored, including those farther apart than
            // kTouchDistance.
            for (int point = 0; point < count; ++point) {
                const btManifoldPoint& contact = manifold->getContactPoint(point);
                ContactPoint stored;
                stored.normal = ToVec3(contact.m_normalWorldOnB) * sign;
                // The point stored is the one on b's surface, and the normal points toward a.
                // GatherPoints relies on this pairing to work out b's view.
                stored.point =
                    ToVec3(zeroIsA ? contact.getPositionWorldOnB() : contact.getPositionWorldOnA());
                stored.separation = contact.getDistance();
                stored.impulse = contact.getAppliedImpulse();
                record.impulseOnA += stored.normal * stored.impulse;
                points_.push_back(stored);
            }
        }
        record.pointCount = points_.size() - record.firstPoint;
        records_.push_back(record);
    }
    // Sorting by key puts the records of one pair side by side and in the order of pairs_. Within
    // a pair, firstPoint keeps the points in the order they were gathered.
    std::sort(records_.begin(), records_.end(), [](const ContactRecord& left, const ContactRecord& right) {
        return left.pair.key != right.pair.key ? left.pair.key < right.pair.key
                                               : left.firstPoint < right.firstPoint;
    });
}

// Walks two lists sorted by key side by side: pairs_ from the last pass and records_ from this
// step. If the last pass held A and B and this step has A and C, in that order, A gets Stay, B
// gets Exit and C gets Enter.
void PhysicsWorld::DispatchContacts() {
    nextPairs_.clear();
    dispatching_ = true;
    std::size_t previous = 0;
    std::size_t current = 0;
    while (previous < pairs_.size() || current < records_.size()) {
        // A pair left over from the last pass has ended when no record remains or the next
        // record's key is already beyond it.
        const bool exits = current == records_.size() ||
                           (previous < pairs_.size() && pairs_[previous].key < records_[current].pair.key);
        if (exits) {
            if (!pairs_[previous].dead) Dispatch(Phase::Exit, pairs_[previous], nullptr, 0);
            ++previous;
            continue;
        }
        // A pair may have several manifolds; records from `current` up to `end` share its key and
        // lead to one callback, not one each.
        std::size_t end = current + 1;
        while (end < records_.size() && records_[end].pair.key == records_[current].pair.key) ++end;
        Phase phase = Phase::Enter;
        if (previous < pairs_.size() && pairs_[previous].key == records_[current].pair.key) {
            phase = pairs_[previous].dead ? Phase::Enter : Phase::Stay;
            ++previous;
        }
        // A callback earlier in this pass may have removed one of the colliders (and freed its proxy).
        if (!records_[current].pair.dead) {
            // The pair is listed before its callbacks run, so that a removal inside them can mark
            // this copy dead through MarkPairsDead.
            nextPairs_.push_back(records_[current].pair);
            Dispatch(phase, records_[current].pair, &records_[current], end - current);
        }
        current = end;
    }
    dispatching_ = false;
    // Erasing keeps the order, so pairs_ is sorted and free of dead pairs when the next pass
    // begins.
    std::erase_if(nextPairs_, [](const Pair& pair) { return pair.dead; });
    pairs_.swap(nextPairs_);
}

// Takes a collider out of all contact bookkeeping. A dead pair gets no further callbacks, not even
// Exit, since its proxy pointers may no longer be followed.
void PhysicsWorld::MarkPairsDead(const ColliderProxy& proxy) {
    auto mark = [&proxy](Pair& pair) {
        if (pair.a == &proxy || pair.b == &proxy) pair.dead = true;
    };
    std::for_each(pairs_.begin(), pairs_.end(), mark);
    std::for_each(nextPairs_.begin(), nextPairs_.end(), mark);
    for (ContactRecord& record : records_) mark(record.pair);
    // During a pass the pairs are only flagged: DispatchContacts walks these lists by index and
    // Dispatch holds references into them, so erasing would shift entries under both.
    if (!dispatching_) std::erase_if(pairs_, [](const Pair& pair) { return pair.dead; });
}

void PhysicsWorld::Dispatch(Phase phase, const Pair& pair, const ContactRecord* records,
                            std::size_t recordCount) {
    DispatchSide(phase, *pair.a, *pair.b, true, pair, records, recordCount);
    // A callback on a's side may have removed either collider, so `dead` is read before b's side
    // follows the pointers.
    if (!pair.dead) DispatchSide(phase, *pair.b, *pair.a, false, pair, records, recordCount);
}

// Tells one side about the other. The receivers are the collider's own object and, where it is a
// different one, the object of the body it belongs to.
void PhysicsWorld::DispatchSide(Phase phase, ColliderProxy& self, ColliderProxy& other, bool selfIsA,
                                const Pair& pair, const ContactRecord* records, std::size_t recordCount) {
    // The tables are indexed by trigger flag and then by the numeric value of Phase, so both must
    // keep the order Enter, Stay, Exit.
    static constexpr ContactCallback kCallbacks[2][3] = {
        {ContactCallback::CollisionEnter, ContactCallback::CollisionStay, ContactCallback::CollisionExit},
        {ContactCallback::TriggerEnter, ContactCallback::TriggerStay, ContactCallback::TriggerExit}};
    static constexpr const char* kNames[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                                 {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    const ContactCallback callback = kCallbacks[pair.trigger ? 1 : 0][static_cast<int>(phase)];
    Collider& selfCollider = *self.collider;
    Collider& otherCollider = *other.collider;
    GameObject& selfObject = selfCollider.gameObject();
    GameObject* bodyObject = self.body != nullptr ? &self.body->rigidBody->gameObject() : nullptr;
    // Without this, a collider sitting on its body's own object would have each callback delivered
    // twice.
    if (bodyObject == &selfObject) bodyObject = nullptr;
    auto listens = [callback](const GameObject* target) {
        if (target == nullptr) return false;
        const auto& components = target->components();
        return std::any_of(components.begin(), components.end(),
                           [callback](const auto& component) { return component->HandlesContact(callback); });
    };
    // Leaving here spares the work of filling collision_ for pairs nobody listens to.
    if (!listens(&selfObject) && !listens(bodyObject)) return;

    if (!pair.trigger) {
        // collision_ is one object reused for every solid pair and side. A callback that wants to
        // keep its data must copy it, not hold the reference.
        collision_.thisCollider = &selfCollider;
        collision_.collider = &otherCollider;
        collision_.rigidBody = other.body != nullptr ? other.body->rigidBody : nullptr;
        collision_.gameObject = &otherCollider.gameObject();
        const Vec3 selfVelocity = self.body != nullptr ? self.body->preStepVelocity : Vec3{};
        const Vec3 otherVelocity = other.body != nullptr ? other.body->preStepVelocity : Vec3{};
        // Static colliders count as standing still. A self velocity of (3, 0, 0) against (1, 0, 0)
        // gives (2, 0, 0); the other side is told (-2, 0, 0).
        collision_.relativeVelocity = selfVelocity - otherVelocity;
        collision_.impulse = Vec3{};
        std::size_t pointCount = 0;
        for (std::size_t index = 0; index < recordCount; ++index) {
            // The records hold the impulse on a, so b receives the opposite: (0, 5, 0) for a is
            // (0, -5, 0) for b. On Exit there are no records and the impulse stays zero.
            collision_.impulse += selfIsA ? records[index].impulseOnA : -records[index].impulseOnA;
            pointCount += records[index].pointCount;
        }
        // The points are copied out only if a callback asks for them (see GatherPoints).
        collision_.contacts_.clear();
        collision_.contactCount_ = static_cast<int>(pointCount);
        // A set source_ means the points are still to be fetched. pointSource_ points into
        // records_, so it serves only while this side's callbacks run.
        collision_.source_ = this;
        pointSource_ = {records, recordCount, selfIsA};
    }

    const char* name = kNames[pair.trigger ? 1 : 0][static_cast<int>(phase)];
    Engine& engine = Engine::Current();
    for (GameObject* target : {&selfObject, bodyObject}) {
        if (target == nullptr) continue;
        const auto& components = target->components();
        const std::size_t count = components.size();
        // `count` is taken beforehand so that components added by a callback are not called for
        // this contact; the size is read again because a callback may also remove some. A dead
        // pair ends the loop at once.
        for (std::size_t index = 0; index < count && index < components.size() && !pair.dead; ++index) {
            Component* component = components[index].get();
            if (!component->HandlesContact(callback)) continue;
            engine.Guard(*component, name, [&] {
                switch (callback) {
                    case ContactCallback::CollisionEnter: component->OnCollisionEnter(collision_); break;
                    case ContactCallback::CollisionStay: component->OnCollisionStay(collision_); break;
                    case ContactCallback::CollisionExit: component->OnCollisionExit(collision_); break;
                    case ContactCallback::TriggerEnter: component->OnTriggerEnter(otherCollider); break;
                    case ContactCallback::TriggerStay: component->OnTriggerStay(otherCollider); break;
                    case ContactCallback::TriggerExit: component->OnTriggerExit(otherCollider); break;
                }
            });
        }
    }
    // From here on contacts() can no longer reach back into the world; it returns what was already
    // fetched, or nothing if no callback asked.
    collision_.source_ = nullptr;
}

// Copies out the points of all the current pair's records, seen from the side being told.
void PhysicsWorld::GatherPoints(std::vector<ContactPoint>& out) const {
    out.clear();
    for (std::size_t index = 0; index < pointSource_.recordCount; ++index) {
        const ContactRecord& record = pointSource_.records[index];
        for (std::size_t point = 0; point < record.pointCount; ++point) {
            ContactPoint contact = points_[record.firstPoint + point];
            if (!pointSource_.selfIsA) {
                // Moves the point from b's surface to a's, and must come before the normal is
                // flipped. With normal (0, 1, 0), separation -0.01 and a point at height 0, b is
                // given height -0.01 and normal (0, -1, 0).
                contact.point += contact.normal * contact.separation;
                contact.normal = -contact.normal;
            }
            out.push_back(contact);
        }
    }
}

Collision::Collision(const Collision& other) {
    *this = other;
}

// A copy owns its points and stays usable after the callback has returned.
Collision& Collision::operator=(const Collision& other) {
    // Assigning to itself would otherwise fill contacts_ from a span over its own storage.
    if (this == &other) return *this;
    thisCollider = other.thisCollider;
    collider = other.collider;
    rigidBody = other.rigidBody;
    gameObject = other.gameObject;
    impulse = other.impulse;
    relativeVelocity = other.relativeVelocity;
    // Asking `other` through contacts() fetches any points still pending, so the copy needs no
    // source of its own.
    const std::span<const ContactPoint> points = other.contacts();
    contacts_.assign(points.begin(), points.end());
    contactCount_ = other.contactCount_;
    source_ = nullptr;
    return *this;
}

std::span<const ContactPoint> Collision::contacts() const {
    if (source_ != nullptr) {
        // Only the first call fetches; clearing source_ lets later calls, also from other
        // listeners on this side, reuse the same points. The returned span looks into contacts_
        // and is good only until that is refilled.
        source_->GatherPoints(contacts_);
        source_ = nullptr;
    }
    return contacts_;
}

}  // namespace platform
