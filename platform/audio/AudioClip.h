#pragma once

#include <string>
#include <utility>

namespace platform {

// A named piece of sound with its length. The data model carries no samples: the front end finds the
// sound by name, and play-out only needs the length.
class AudioClip {
  public:
    AudioClip(std::string name, float lengthSeconds)
        : name_(std::move(name)), length_(lengthSeconds > 0.0f ? lengthSeconds : 0.0f) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }

  private:
    std::string name_;
    float length_;
};

}  // namespace platform
