#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

#include <cstdint>

namespace platform {

// The answer of a look-up (a component of an object, an object by tag) kept between the frames that
// ask it: the search runs again only when the scene changed since it last ran (Engine::SceneChanges)
// or what it found is gone, so the answer is always the one the search would give now. The answer is
// held by reference: it never dangles. A copy (of a component holding one) starts without an answer.
template <typename T>
class KeptLookUp {
  public:
    KeptLookUp() = default;
    KeptLookUp(const KeptLookUp&) {}
    KeptLookUp& operator=(const KeptLookUp&) = delete;

    template <typename Search>
    T* Get(Search&& search) {
        const std::uint64_t changes = Engine::Current().SceneChanges();
        T* kept = found_.Get();
        if (changes != searchedAt_ || (kept == nullptr && !foundNone_)) {
            kept = search();
            found_ = kept;
            foundNone_ = kept == nullptr;
            searchedAt_ = changes;
        }
        return kept;
    }
    // The next Get searches again (for a search whose terms changed).
    void Forget() { searchedAt_ = 0; }

  private:
    Ref<T> found_;
    bool foundNone_ = false;
    std::uint64_t searchedAt_ = 0;
};

}  // namespace platform
