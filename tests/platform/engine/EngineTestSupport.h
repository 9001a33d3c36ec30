/*
 * Gives engine tests a common fixture and a component that records its callbacks. A test creates
 * probes, steps the engine, then takes the journal and compares it with the expected list of
 * calls. The journal lives in the statics of the current engine, so an engine must exist before a
 * probe is created or the journal is read.
 */
#pragma once

#include "platform/core/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::testing {

// Every callback of every probe lands in one journal as "<probe>.<Callback>".
inline std::vector<std::string>& Journal() {
    // The tag type tells this vector apart from other statics of the same type.
    return Engine::Current().Statics().Get<std::vector<std::string>, struct JournalTag>();
}

class Probe : public Behaviour {
  public:
    explicit Probe(std::string label) : label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (recordFrames) Note("Update");
    }
    void LateUpdate() override {
        if (recordFrames) Note("LateUpdate");
    }
    void FixedUpdate() override {
        if (recordFrames) Note("FixedUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Unfocus"); }

    // Off by default, so that tests of waking, enabling and destroying are not flooded with
    // per-frame entries. Start and the other callbacks are noted regardless.
    bool recordFrames = false;

  private:
    void Note(const char* callback) { Journal().push_back(label_ + "." + callback); }
    std::string label_;
};

class EngineTest : public ::testing::Test {
  protected:
    // Takes the journal so far, leaving it empty.
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> taken;
        // Swapping with an empty vector hands over the entries and clears the journal in one step,
        // so the next call returns just what happened since.
        taken.swap(Journal());
        return taken;
    }
    void StepFrames(int count, double delta = 1.0 / 60.0) {
        for (int frame = 0; frame < count; ++frame) engine.Step(delta);
    }

    // Built before the engine and destroyed after it, so lines from its start and shutdown are
    // captured as well.
    LogCapture log;
    Engine engine{Engine::Options{}};
};

using Calls = std::vector<std::string>;

}  // namespace platform::testing
