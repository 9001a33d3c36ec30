#pragma once

#include "platform/engine/ChangeCount.h"

namespace platform {

// Every change to how lit things look: a light's colour or intensity, a material's colours, the
// materials a renderer draws with. What follows those (a lamp's glow) sleeps on it between changes.
// One count for the program: materials outlive engines, and a sleeper only compares it with itself.
inline ChangeCount& LookChanges() {
    static ChangeCount changes;
    return changes;
}

}  // namespace platform
