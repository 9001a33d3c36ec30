#pragma once

namespace platform {

// Application-level requests of game code.
class Application {
  public:
    static void Quit();
    static bool IsQuitRequested();
    static int TargetFrameRate();
    // -1 runs as fast as possible; the real-time runner paces frames to a positive target.
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace platform
