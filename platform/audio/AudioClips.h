#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

// The clips the game may play, read once per engine from the data asset "AudioClips": either an array
// of {"name": text, "length": seconds} or an object mapping each name to its length (a number or
// {"length": seconds}). Entries without a name or a usable length are skipped with a warning.
class AudioClips {
  public:
    AudioClips() = delete;

    // The clip of that name (the same handle on every call), or null with a warning.
    static std::shared_ptr<const AudioClip> Find(std::string_view name);
    static std::vector<std::shared_ptr<const AudioClip>> All();

    static constexpr std::string_view kAssetName = "AudioClips";
};

}  // namespace platform
