#pragma once

namespace app {

// How long a stage of the session may take, on the clocks the game's own waits count: real seconds
// (watchdogs, the start-up gate, the hosted services, the finish delay), game seconds (the countdown,
// the run, the garage's pauses) and frames (scene loads, waits for the next frame). A frame advances
// the real clock by its whole delta but the game clock by at most a third of a second, so one budget
// is a different number of frames at each frame rate.
struct StageBudget {
    double realSeconds = 0.0;
    double gameSeconds = 0.0;
    long long frames = 0;

    // Waits that follow one another: the sum of both.
    StageBudget operator+(const StageBudget& other) const {
        return {realSeconds + other.realSeconds, gameSeconds + other.gameSeconds, frames + other.frames};
    }

    // The frames that spend the budget at `frameDelta` real seconds a frame and time scale 1; each
    // clock's part is rounded up, so a wait of exactly its bound still fits.
    long long FramesAt(double frameDelta) const;
};

}  // namespace app
