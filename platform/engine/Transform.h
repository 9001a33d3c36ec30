#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

enum class Space { World, Self };

// Hears when a transform's world placement may have changed (see Transform::AddWatch). It is told at
// the first change after each read of the world values (at the latest), so a watcher that reads them
// (any of position, rotation, lossyScale, worldVersion) once it has heard is told of every later change
// too.
class TransformWatch {
  public:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    virtual ~TransformWatch() = default;

    virtual void OnTransformMoved() = 0;

  private:
    friend class Transform;
    TransformWatch* nextWatch_ = nullptr;
};

// Position, rotation and scale of a game object relative to its parent. Every game object has exactly
// one, created with it. World position, rotation and scale are worked out from the parent chain on the
// first read after this transform or an ancestor changed, and kept until the next such change: a
// change marks the transform and every unmarked descendant as moved (a marked transform's descendants
// are all marked already, since a transform is worked out only after its parent), so a read costs O(1)
// when nothing moved.
class Transform final : public Component {
  public:
    Transform() = default;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(math::Euler(degrees)); }

    Vec3 position() const {
        Refresh();
        return position_;
    }
    Quat rotation() const {
        Refresh();
        return rotation_;
    }
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    Vec3 lossyScale() const {
        Refresh();
        return lossyScale_;
    }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }
    // At the root or in a root container that neither turns nor scales, the world values are kept as
    // they are set, with no read to work them out again.
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 forward() const { return rotation() * math::Forward(); }
    Vec3 right() const { return rotation() * math::Right(); }
    Vec3 up() const { return rotation() * math::Up(); }

    Vec3 TransformPoint(Vec3 localPoint) const { return ParentPointToWorld(PointInParent(localPoint)); }
    // TransformPoint in its two halves: a local point placed in the parent's frame, which depends on
    // this transform's own values alone (it changes only with version()), then placed in the world.
    Vec3 PointInParent(Vec3 localPoint) const;
    Vec3 ParentPointToWorld(Vec3 pointInParent) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    Vec3 TransformDirection(Vec3 localDirection) const { return rotation() * localDirection; }
    Vec3 InverseTransformDirection(Vec3 worldDirection) const;
    Mat4 localToWorldMatrix() const;

    void Translate(Vec3 offset, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = math::Up());

    // Hierarchy. With worldPositionStays the object keeps its world placement; otherwise its local
    // values are kept and read relative to the new parent. A null parent returns it to the root.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    // Throws std::out_of_range for a bad index.
    Transform& GetChild(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name, or a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    std::size_t GetSiblingIndex() const;

    // Grows with every change to this transform's own values or parent.
    std::uint64_t version() const { return version_; }
    // Grows whenever the world placement may have changed: a change to this transform or to any
    // ancestor, or a move to another parent. Other layers compare it with what they saw last to skip
    // what did not move, in O(1).
    std::uint64_t worldVersion() const {
        Refresh();
        return worldVersion_;
    }
    // A watch is told of this transform's moves until it is removed; the watcher removes it before
    // either of them goes. A watch watches one transform at a time.
    void AddWatch(TransformWatch& watch);
    void RemoveWatch(TransformWatch& watch);

    // The engine copies a transform's values itself when it copies the object; links are rebuilt.
    Transform(const Transform&) = delete;

  private:
    friend class Engine;
    // After a change to the own values or the parent.
    void Touch();
    void MarkMoved();
    void Refresh() const {
        if (moved_) WorkOutWorldValues();
    }
    void WorkOutWorldValues() const;
    // The local values that place this transform at a world position or rotation under its parent.
    Vec3 LocalPositionFor(Vec3 position) const {
        return parent_ ? parent_->InverseTransformPoint(position) : position;
    }
    Quat LocalRotationFor(Quat rotation) const;
    // A root that neither turns nor scales: its frame is the world's moved to its position, and its
    // children's world values are their local ones plus that position.
    bool OnlyTranslates() const {
        return parent_ == nullptr && localRotation_ == math::Identity() && localScale_ == Vec3(1.0f);
    }
    void Unlink();

    Vec3 localPosition_{};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
    TransformWatch* watches_ = nullptr;  // linked through TransformWatch::nextWatch_

    // The world values as last worked out, valid while not moved_.
    mutable Vec3 position_{};
    mutable Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 lossyScale_{1.0f, 1.0f, 1.0f};
    mutable std::uint64_t worldVersion_ = 0;
    mutable bool moved_ = true;
};

}  // namespace platform
