#pragma once

namespace platform {

// What turns the engine's models into pixels, sound and input: a window, or nothing at all for the
// headless runner. One is chosen at start; game code and scene builders never know which runs.
//
// A runner's frame: ProcessInput, Engine::Step with the delta the previous Present returned, Present.
class FrontEnd {
  public:
    virtual ~FrontEnd() = default;

    // Hands the input that arrived since the last frame to the models (keys to Input, the pointer to the
    // UI event system, the window's size to the screen). False once the player asked to close the game.
    virtual bool ProcessInput() = 0;
    // Shows the frame the engine has just stepped (picture and sound) and returns the real seconds the
    // next step should advance.
    virtual double Present() = 0;
};

}  // namespace platform
