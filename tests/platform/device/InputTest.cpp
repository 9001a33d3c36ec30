/*
 * Checks when key changes become visible to components. PressKey and ReleaseKey feed changes in
 * between frames, Engine::Step takes them over for the frame it runs, and a probe component writes
 * down what it reads in Update. Down and up readings last one frame, while the held reading lasts
 * until the release is taken over. Buttons are names mapped to one or more keys.
 */
#include "platform/core/Log.h"
#include "platform/device/Input.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Notes, in every Update, what the key T and the button "Submit" read.
class KeyProbe : public Component {
  public:
    // Writes one line of four characters per frame: D for down, H for held, U for up and S for the
    // button going down, with a dash for each that is false. The frame of a fresh press of T thus
    // reads "DH--".
    void Update() override {
        std::string line;
        line += Input::GetKeyDown(Key::T) ? 'D' : '-';
        line += Input::GetKey(Key::T) ? 'H' : '-';
        line += Input::GetKeyUp(Key::T) ? 'U' : '-';
        line += Input::GetButtonDown("Submit") ? 'S' : '-';
        seen.push_back(line);
    }
    std::vector<std::string> seen;
};

class InputTest : public ::testing::Test {
  protected:
    LogCapture log;
    Engine engine{Engine::Options{}};
    // Must stay below the engine, because its initialiser creates an object in that engine.
    KeyProbe& probe = GameObject::Create("Probe").AddComponent<KeyProbe>();
};

// What Update sees in each frame, for keys fed before the frame with that number.
TEST_F(InputTest, KeyChangesShowInTheNextFrameForOneFrame) {
    struct Case {
        std::string name;
        // One inner list for each frame to run, in feeding order; an empty list runs a frame
        // without changes. It needs as many entries as the expected lines.
        std::vector<std::vector<std::pair<Key, bool>>> fedBeforeFrame;
        std::vector<std::string> seen;
    };
    // A tap that is pressed and released before the same frame is not lost: the first frame reads
    // it as pressed and held, and the release follows in the second.
    const std::vector<Case> cases{
        {"press, hold, release",
         {{{Key::T, true}}, {}, {}, {{Key::T, false}}, {}},
         {"DH--", "-H--", "-H--", "--U-", "----"}},
        {"tap within one gap", {{{Key::T, true}, {Key::T, false}}, {}, {}}, {"DH--", "--U-", "----"}},
        {"press while held is no new press",
         {{{Key::T, true}}, {{Key::T, true}}, {}},
         {"DH--", "-H--", "-H--"}},
        {"submit by return and keypad enter",
         {{{Key::Return, true}}, {{Key::Return, false}}, {{Key::KeypadEnter, true}}},
         {"---S", "----", "---S"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        probe.seen.clear();
        for (const auto& fed : test.fedBeforeFrame) {
            for (const auto& [key, press] : fed) press ? Input::PressKey(key) : Input::ReleaseKey(key);
            engine.Step(1.0 / 60.0);
        }
        EXPECT_EQ(probe.seen, test.seen);
        // Some cases end with a key held. The first extra frame takes over the release and the
        // second lets the up reading pass, so the next case starts from idle. The lines these
        // frames add are cleared at its start.
        for (Key key : {Key::T, Key::Return, Key::KeypadEnter}) Input::ReleaseKey(key);
        engine.Step(1.0 / 60.0);
        engine.Step(1.0 / 60.0);
    }
}

// Feeds a key from its Update, as a front end polling mid-frame might.
class PressFromUpdate : public Component {
  public:
    void Update() override {
        if (!pressed) Input::PressKey(Key::T);
        pressed = true;
    }
    // Makes the feed happen once, so the later frame shows the effect of that single press.
    bool pressed = false;
};

TEST_F(InputTest, KeyFedDuringAFrameWaitsForTheNextFrame) {
    GameObject::Create("Feeder").AddComponent<PressFromUpdate>();
    engine.Step(1.0 / 60.0);
    // The press has been fed by now, yet reads as not held: the state stays fixed until the next
    // Step.
    EXPECT_FALSE(Input::GetKey(Key::T));
    engine.Step(1.0 / 60.0);
    EXPECT_TRUE(Input::GetKeyDown(Key::T));
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"----", "DH--"}));
}

TEST_F(InputTest, UnknownButtonLogsAnErrorAndButtonsCanBeMapped) {
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Input button 'Jump' is not set up"));
    // Mapping a name at run time makes the button usable from then on; before that, asking for it
    // gives false and an error.
    Input::SetButtonKeys("Jump", {Key::Space});
    Input::PressKey(Key::Space);
    engine.Step(1.0 / 60.0);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
}

}  // namespace
}  // namespace platform
