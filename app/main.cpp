#include "platform/core/Log.h"

int main() {
    platform::Log::Info("Highway racer: nothing to run yet");
    return 0;
}
