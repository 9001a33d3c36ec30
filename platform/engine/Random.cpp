/*
 * Forwards each draw to the RandomSource of the current engine, looked up anew on every call, so
 * no generator state lives here.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

namespace platform {

RandomSource& Random::Source() {
    return Engine::Current().Random();
}
float Random::Value() {
    return Source().Value();
}
int Random::Range(int minInclusive, int maxExclusive) {
    return Source().Range(minInclusive, maxExclusive);
}
float Random::Range(float min, float max) {
    return Source().Range(min, max);
}

}  // namespace platform
