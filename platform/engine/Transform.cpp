#include "platform/engine/Transform.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The quaternion products of the transform chain, four lanes at a time. Each lane does what GLM's
// quaternion-times-vector and quaternion-times-quaternion do, on the same operands in the same order
// (a subtraction as the addition of the negated product, which is what IEEE subtraction is), so the
// results are GLM's to the bit, but for the sign of a NaN; in about half the instructions. The moving
// traffic's transforms do several of these for every car every physics step.
using Lanes = float __attribute__((vector_size(4 * sizeof(float))));

Lanes LanesOf(Vec3 v) {
    return Lanes{v.x, v.y, v.z, 0.0f};
}
// GLM keeps a quaternion's parts in the lanes' order.
static_assert(sizeof(Quat) == sizeof(Lanes));
Lanes LanesOf(Quat q) {
    Lanes lanes;
    std::memcpy(&lanes, &q, sizeof q);
    return lanes;
}
Vec3 Vec3Of(Lanes v) {
    return {v[0], v[1], v[2]};
}
Quat QuatOf(Lanes q) {
    return {q[3], q[0], q[1], q[2]};
}

template <int x, int y, int z, int w>
Lanes Swizzle(Lanes v) {
    return __builtin_shufflevector(v, v, x, y, z, w);
}

// glm::cross of the first three lanes: (a.y b.z - b.y a.z, a.z b.x - b.z a.x, a.x b.y - b.x a.y).
Lanes Cross(Lanes a, Lanes b) {
    return Swizzle<1, 2, 0, 3>(a) * Swizzle<2, 0, 1, 3>(b) - Swizzle<1, 2, 0, 3>(b) * Swizzle<2, 0, 1, 3>(a);
}

// q * v: v + (cross(q.xyz, v) q.w + cross(q.xyz, cross(q.xyz, v))) 2.
Lanes Turn(Lanes q, Lanes v) {
    const Lanes uv = Cross(q, v);
    const Lanes uuv = Cross(q, uv);
    return v + (uv * Swizzle<3, 3, 3, 3>(q) + uuv) * 2.0f;
}

// p * q: each lane the sum of four products from left to right, the last three of w subtracted.
Lanes Compose(Lanes p, Lanes q) {
    const Lanes subtractedInW{1.0f, 1.0f, 1.0f, -1.0f};
    const Lanes first = Swizzle<3, 3, 3, 3>(p) * q;
    const Lanes second = Swizzle<0, 1, 2, 0>(p) * Swizzle<3, 3, 3, 0>(q) * subtractedInW;
    const Lanes third = Swizzle<1, 2, 0, 1>(p) * Swizzle<2, 0, 1, 1>(q) * subtractedInW;
    const Lanes fourth = Swizzle<2, 0, 1, 2>(p) * Swizzle<1, 2, 0, 2>(q);
    return first + second + third - fourth;
}

}  // namespace

void Transform::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    Touch();
}

void Transform::SetLocalRotation(Quat rotation) {
    // Keeps the quaternion at unit length, so rounding errors from repeated turns cannot build up
    // into distortion.
    localRotation_ = glm::normalize(rotation);
    Touch();
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    Touch();
}

void Transform::Touch() {
    ++version_;
    MarkMoved();
}

void Transform::MarkMoved() {
    // Marked already: so is everything below it.
    if (moved_) return;
    moved_ = true;
    ++worldVersion_;
    for (TransformWatch* watch = watches_; watch != nullptr; watch = watch->nextWatch_)
        watch->OnTransformMoved();
    for (Transform* child : children_) child->MarkMoved();
}

void Transform::AddWatch(TransformWatch& watch) {
    watch.nextWatch_ = watches_;
    watches_ = &watch;
}

void Transform::RemoveWatch(TransformWatch& watch) {
    for (TransformWatch** link = &watches_; *link != nullptr; link = &(*link)->nextWatch_) {
        if (*link == &watch) {
            *link = watch.nextWatch_;
            watch.nextWatch_ = nullptr;
            return;
        }
    }
}

void Transform::WorkOutWorldValues() const {
    // The parent first: a transform is up to date only below an up-to-date parent.
    if (parent_ != nullptr) {
        parent_->Refresh();
        position_ = parent_->TransformPoint(localPosition_);
        rotation_ = QuatOf(Compose(LanesOf(parent_->rotation_), LanesOf(localRotation_)));
        lossyScale_ = parent_->lossyScale_ * localScale_;
    } else {
        position_ = localPosition_;
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    moved_ = false;
}

void Transform::SetPosition(Vec3 position) {
    SetLocalPosition(LocalPositionFor(position));
}

void Transform::SetRotation(Quat rotation) {
    SetLocalRotation(LocalRotationFor(rotation));
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    if (parent_ != nullptr && !parent_->OnlyTranslates()) {
        // SetPosition then SetRotation, with one change instead of two: the parent's values are the
        // same for both.
        localPosition_ = LocalPositionFor(position);
        localRotation_ = glm::normalize(LocalRotationFor(rotation));
        Touch();
        return;
    }
    // At the root, or under a root that only moves its children along (a container of moving objects):
    // the local values are the world ones less the parent's position and the world values the local
    // ones plus it, which is what the way through the parent's frame gives (to the bit, but for the sign
    // of a zero) for a subtraction and an addition. The world values are kept at once rather than worked
    // out on the next read, the parent's first: nothing up to date may stand below a moved transform.
    // Every moving body's pose comes back this way each physics step.
    Vec3 origin{};
    if (parent_ != nullptr) {
        parent_->Refresh();
        origin = parent_->position_;
    }
    localPosition_ = position - origin;
    localRotation_ = glm::normalize(rotation);
    Touch();
    position_ = origin + localPosition_;
    rotation_ = localRotation_;
    lossyScale_ = localScale_;
    moved_ = false;
}

Vec3 Transform::PointInParent(Vec3 localPoint) const {
    // localPosition_ + localRotation_ * (localScale_ * localPoint)
    return Vec3Of(LanesOf(localPosition_) +
                  Turn(LanesOf(localRotation_), LanesOf(localScale_) * LanesOf(localPoint)));
}

Quat Transform::LocalRotationFor(Quat rotation) const {
    if (parent_ == nullptr) return rotation;
    return QuatOf(Compose(LanesOf(glm::inverse(parent_->rotation())), LanesOf(rotation)));
}

Vec3 Transform::ParentPointToWorld(Vec3 point) const {
    if (parent_ == nullptr) return point;
    // A point that lands exactly on this transform's origin (a collider's or a body's centre, mostly)
    // goes on up the chain as the origin does: it ends at the kept position.
    if (std::memcmp(&point, &localPosition_, sizeof point) == 0) return position();
    // Each transform up the chain places the point in its parent's frame.
    for (const Transform* node = parent_; node != nullptr; node = node->parent_)
        point = node->PointInParent(point);
    return point;
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    const Vec3 unrotated =
        Vec3Of(Turn(LanesOf(glm::inverse(localRotation_)), LanesOf(inParent) - LanesOf(localPosition_)));
    // A zero scale axis collapses; map it to 0 rather than dividing by zero.
    auto divide = [](float value, float scale) { return scale != 0.0f ? value / scale : 0.0f; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
            divide(unrotated.z, localScale_.z)};
}

Vec3 Transform::InverseTransformDirection(Vec3 worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

Mat4 Transform::localToWorldMatrix() const {
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::Translate(Vec3 offset, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    const Quat turn = math::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; multiplying on the left, as
        // below, turns about the world's.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 direction = worldTarget - position();
    // Compares the squared length, so a target closer than about 0.000001 units gives no usable
    // direction and the rotation is kept.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(math::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A transform cannot become its own descendant.
    for (const Transform* node = parent; node != nullptr; node = node->parent_) {
        if (node == this) return;
    }
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    Unlink();
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    Touch();

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1.0f, 1.0f, 1.0f};
        auto divide = [](float value, float scale) { return scale != 0.0f ? value / scale : value; };
        SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    // A template's parts stay out of the scene, so only live objects change scene with their root.
    GameObject& object = gameObject();
    if (parent_ != nullptr && !object.isTemplate()) object.scene_ = parent_->gameObject().scene_;
    Engine::Current().OnParentChanged(object);
}

void Transform::Unlink() {
    if (parent_ == nullptr) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

Transform& Transform::root() {
    Transform* node = this;
    while (node->parent_ != nullptr) node = node->parent_;
    return *node;
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        // Siblings may share a name: if the rest of the path is not found under one match, the
        // search goes on to the next.
        if (child->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* node = this; node != nullptr; node = node->parent_) {
        if (node == &ancestor) return true;
    }
    return false;
}

std::size_t Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto found = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<std::size_t>(found - parent_->children_.begin());
}

}  // namespace platform
