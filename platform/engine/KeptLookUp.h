#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

#include <array>
#include <cstddef>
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
    // Get for the first component of `object` (the same object at every call) that `accept` takes. An
    // object's components are only ever appended and removed, never moved in its list, so the answer
    // stays the same, whatever else the scene does, while it lives and `accept` takes it and no
    // component of its type that came before it (kept as rivals) is taken yet.
    template <typename Owner, typename Accept>
    T* GetComponent(const Owner& object, Accept&& accept) {
        if (T* kept = found_.Get(); kept != nullptr && rivalsKnown_) {
            if (accept(*kept) && NoRivalTaken(accept)) return kept;
            searchedAt_ = 0;
        }
        return Get([&] {
            rivalCount_ = 0;
            rivalsKnown_ = true;
            T* found = object.template FindComponent<T>([&](T& candidate) {
                if (accept(candidate)) return true;
                if (rivalCount_ == rivals_.size()) {
                    rivalsKnown_ = false;
                } else {
                    rivals_[rivalCount_++] = &candidate;
                }
                return false;
            });
            rivalsKnown_ = rivalsKnown_ && found != nullptr;
            return found;
        });
    }
    // The next Get searches again (for a search whose terms changed).
    void Forget() {
        searchedAt_ = 0;
        rivalsKnown_ = false;
    }

  private:
    template <typename Accept>
    bool NoRivalTaken(Accept& accept) const {
        for (std::size_t index = 0; index < rivalCount_; ++index) {
            if (T* rival = rivals_[index].Get(); rival != nullptr && accept(*rival)) return false;
        }
        return true;
    }

    Ref<T> found_;
    bool foundNone_ = false;
    std::uint64_t searchedAt_ = 0;
    // For GetComponent: the components of the answer's type before it on its object, which `accept`
    // did not take, when they are few enough to be kept.
    std::array<Ref<T>, 2> rivals_;
    std::size_t rivalCount_ = 0;
    bool rivalsKnown_ = false;
};

}  // namespace platform
