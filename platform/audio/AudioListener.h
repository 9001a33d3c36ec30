#pragma once

#include "platform/engine/Component.h"

namespace platform {

// The ears of the scene: the front end places spatial sound relative to the first enabled listener.
// The master volume and the pause flag are engine-wide, like the statics of a listener class.
class AudioListener final : public Component {
  public:
    // The first enabled listener on an active object; null when there is none.
    static AudioListener* Active();

    // Master volume in [0, 1] (1 at start); every source not ignoring it is scaled by it.
    static float Volume();
    static void SetVolume(float volume);

    // While paused, sources hold their play position unless they ignore the listener's pause.
    static bool Paused();
    static void SetPaused(bool paused);
};

}  // namespace platform
