#pragma once

#include "platform/core/BlockPool.h"

#include <memory>
#include <string>

namespace platform {

class Object;

// The shared anchor that weak references hold: it points at its object until that object is destroyed.
struct ObjectAnchor {
    Object* target = nullptr;
};

// Base of everything the engine can destroy and refer to weakly: game objects and their components.
class Object {
  public:
    Object();
    virtual ~Object();
    // Copies never share identity: a copied component gets a fresh anchor, which the engine swaps for
    // the one it reserved so that references inside a copied tree can point at it beforehand.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once destruction was requested; the object stays usable until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<ObjectAnchor>& Anchor() const { return anchor_; }

    // Game objects and components (and their anchors) come from the program's block pool: a race
    // makes and destroys some every second (a sound's emitter, a booster), and a destroyed one's
    // memory serves the next.
    static void* operator new(std::size_t size) { return BlockPool::Shared().Allocate(size); }
    static void operator delete(void* object) noexcept { BlockPool::Shared().Free(object); }

  private:
    friend class Engine;
    friend class GameObject;
    std::shared_ptr<ObjectAnchor> anchor_;
    bool destroyRequested_ = false;
};

}  // namespace platform
