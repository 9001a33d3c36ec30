/*
 * Ties each anchor's target to its object's lifetime, and redirects anchors through a per-thread
 * table while a RefRemap is alive.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Ref.h"

namespace platform {
namespace {

thread_local const RefRemap::Table* activeRemap = nullptr;

}  // namespace

Object::Object() : anchor_(std::allocate_shared<ObjectAnchor>(PooledAllocator<ObjectAnchor>{})) {
    anchor_->target = this;
}

Object::~Object() {
    anchor_->target = nullptr;
}

RefRemap::RefRemap(const Table& table) : outer_(activeRemap) {
    // Only the address is kept, so the table must outlive this RefRemap.
    activeRemap = &table;
}

RefRemap::~RefRemap() {
    // Nested remaps must end in reverse order.
    activeRemap = outer_;
}

std::shared_ptr<ObjectAnchor> RefRemap::Map(const std::shared_ptr<ObjectAnchor>& anchor) {
    if (activeRemap == nullptr || !anchor) return anchor;
    const auto found = activeRemap->find(anchor.get());
    return found == activeRemap->end() ? anchor : found->second;
}

}  // namespace platform
