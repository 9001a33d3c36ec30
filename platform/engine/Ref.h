#pragma once

#include "platform/engine/Object.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace platform {

// Thrown when game code dereferences a reference whose target is gone or was never set.
class MissingReferenceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// While a tree of objects is copied, references that point into the original tree are pointed at the
// copies' anchors instead. Set up by the engine around a copy; thread-local because copying is a
// main-thread operation that must not leak into other threads.
class RefRemap {
  public:
    using Table = std::unordered_map<const ObjectAnchor*, std::shared_ptr<ObjectAnchor>>;
    explicit RefRemap(const Table& table);
    ~RefRemap();
    RefRemap(const RefRemap&) = delete;
    RefRemap& operator=(const RefRemap&) = delete;

    static std::shared_ptr<ObjectAnchor> Map(const std::shared_ptr<ObjectAnchor>& anchor);

  private:
    const Table* outer_;
};

// A weak handle to an engine object. It reads as empty once its target is destroyed, so game code
// tests `if (ref)` where a destroyed target must be noticed. Dereferencing an empty handle throws.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : anchor_(target ? target->Anchor() : nullptr) {}
    Ref(T& target) : anchor_(target.Anchor()) {}

    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : anchor_(RefRemap::Map(other.anchor_)) {}

    Ref(const Ref& other) : anchor_(RefRemap::Map(other.anchor_)) {}
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(const Ref& other) {
        anchor_ = RefRemap::Map(other.anchor_);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept = default;

    T* Get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }

    void Reset() { anchor_.reset(); }

    // Same target (two empty handles are equal, as are two handles of destroyed objects).
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  private:
    template <typename U>
    friend class Ref;

    T& Checked() const {
        T* target = Get();
        if (target == nullptr) throw MissingReferenceError("reference to a missing or destroyed object");
        return *target;
    }

    std::shared_ptr<ObjectAnchor> anchor_;
};

// A typed view of a reference to a base class: empty when the target is not a U.
template <typename U, typename T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace platform
