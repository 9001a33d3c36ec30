/*
 * Scales the turn by frame time, so speed holds at any frame rate.
 */
#include "ads/Spinner.h"

#include "platform/engine/FrameClock.h"
#include "platform/engine/Transform.h"

namespace game {

void Spinner::Update() {
    transform().Rotate({0.0f, 0.0f, -speed * platform::Time::DeltaTime()});
}

}  // namespace game
