/*
 * Raises near misses on a player and checks the score popups and sounds the displayer answers
 * with. Popups rotate through ten label copies made from a hidden template, and sounds come from a
 * pool of emitters that grows when every one is busy. The near-miss event is the way in; results
 * are read from the displayer's index, labels, timer and current sound. Delays are counted in
 * frames of 1/64 s, and some checks stand on the exact frame at which a state changes.
 */
#include "game/TZ_CreateAudioSource.h"
#include "platform/engine/FrameClock.h"
#include "race/TZ_UIDynamicScoreDisplayer.h"

#include "tests/support/HudTestSupport.h"
#include <gtest/gtest.h>

namespace game {

namespace {

using hud_testing::kFramesPerSecond;

// A displayer with one coloured label below it and a player to raise events on. The label is in
// place before the displayer is added, because the displayer takes the first label below itself as
// its template.
class TZ_UIDynamicScoreDisplayerTest : public hud_testing::HudTest {
  protected:
    TZ_UIDynamicScoreDisplayerTest() {
        platform::GameObject& holder = platform::GameObject::Create("ScorePopups");
        holder.transform().SetPosition({10.0f, 160.0f, 0.0f});
        platform::GameObject& popup = platform::GameObject::Create("ScorePopup");
        popup.transform().SetParent(&holder.transform(), false);
        // Added to the holder's (10, 160) this gives (10, 180), the resting position the tests
        // expect in defPos.
        popup.transform().SetLocalPosition({0.0f, 20.0f, 0.0f});
        popup.AddComponent<platform::Text>().SetColor(platform::Color{1.0f, 0.8f, 0.2f, 1.0f});
        displayer = &holder.AddComponent<TZ_UIDynamicScoreDisplayer>();
        player = &MakePlayer();
        StepFrames(1);
    }

    // Goes through the static event, so a popup appears only if the displayer has subscribed to
    // it.
    void NearMiss(int bonus, Side side) { TZ_PlayerHandler::OnNearMiss().Raise(*player, bonus, side); }
    float Alpha(int slot) const {
        return displayer->scoreTexts.at(static_cast<std::size_t>(slot))->color().a;
    }

    TZ_UIDynamicScoreDisplayer* displayer = nullptr;
    TZ_PlayerHandler* player = nullptr;
};

TEST_F(TZ_UIDynamicScoreDisplayerTest, MakesTenTransparentCopiesOfTheHiddenTemplate) {
    ASSERT_TRUE(displayer->scoreText) << "the first label below the component";
    EXPECT_FALSE(displayer->scoreText->gameObject().activeSelf());
    for (const auto& slot : displayer->scoreTexts) {
        ASSERT_TRUE(slot);
        EXPECT_TRUE(slot->gameObject().activeSelf());
        EXPECT_EQ(slot->transform().parent(), &displayer->transform());
        // The copies keep the template's colour and differ in alpha alone, which is 0 until a near
        // miss shows them.
        EXPECT_EQ(slot->color(), (platform::Color{1.0f, 0.8f, 0.2f, 0.0f}));
    }
    EXPECT_EQ(displayer->defPos, (platform::Vec3{10.0f, 180.0f, 0.0f}));
}

TEST_F(TZ_UIDynamicScoreDisplayerTest, PlacesThePopupBesideTheAnchorBySide) {
    struct Case {
        Side side;
        float x;
    };
    // The index moves on before a slot is used, so the first popup lands in slot 1 and this
    // counter is raised before the comparison.
    int slot = 0;
    for (const Case& c :
         {Case{Side::Left, 10.0f - 75.0f}, Case{Side::Right, 10.0f + 75.0f}, Case{Side::Center, 10.0f}}) {
        NearMiss(266, c.side);
        ++slot;
        EXPECT_EQ(displayer->index, slot);
        const platform::Text& shown = *displayer->scoreTexts.at(static_cast<std::size_t>(slot));
        EXPECT_EQ(shown.text(), "+266");
        EXPECT_EQ(shown.transform().position(), (platform::Vec3{c.x, 180.0f, 0.0f}))
            << static_cast<int>(c.side);
    }
    // A value outside the three sides must leave the index alone too, or a slot would be used up
    // with nothing to see.
    NearMiss(100, static_cast<Side>(7));
    EXPECT_EQ(displayer->index, slot) << "an unknown side shows nothing";
}

TEST_F(TZ_UIDynamicScoreDisplayerTest, ElevenNearMissesUseSlotOneFirstAndAgainForTheEleventh) {
    std::vector<int> slots;
    for (int miss = 1; miss <= 11; ++miss) {
        NearMiss(100 * miss, Side::Left);
        slots.push_back(displayer->index);
    }
    // Slot 0 comes tenth because the index steps before use and wraps from 9 to 0. The eleventh is
    // back at slot 1, whose +100 is replaced by +1100.
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    EXPECT_EQ(displayer->scoreTexts[1]->text(), "+1100");
    EXPECT_EQ(displayer->scoreTexts[0]->text(), "+1000");
}

TEST_F(TZ_UIDynamicScoreDisplayerTest, TheLatestPopupStaysOpaqueForItsLifeTimeAndOlderOnesFadeAtOnce) {
    NearMiss(100, Side::Left);
    StepFrames(kFramesPerSecond / 2);
    NearMiss(133, Side::Right);

    StepFrames(1);
    // The fade takes 10 per second, so one frame leaves 1 - 0.15625 = 0.84375.
    EXPECT_FLOAT_EQ(Alpha(1), 1.0f - 10.0f / 64.0f) << "the older popup fades from the first frame";
    // With the frame before, 63 frames have passed since the second near miss, one short of the 1
    // s life time; the next frame is the 64th and starts the fade.
    StepFrames(kFramesPerSecond - 2);
    EXPECT_EQ(Alpha(2), 1.0f) << "held through the frame before lifeTime is up";
    StepFrames(1);
    EXPECT_FLOAT_EQ(Alpha(2), 1.0f - 10.0f / 64.0f) << "and released when it is";
    EXPECT_EQ(displayer->timer, 0.0f);
}

TEST_F(TZ_UIDynamicScoreDisplayerTest, WhilePausedPopupsHoldTheirFade) {
    NearMiss(100, Side::Left);
    // The fade begins in the 64th frame, so after 66 the popup is three frames into it. It has to
    // be partly faded here, because a popup already at zero would hold its value with or without
    // the pause.
    StepFrames(kFramesPerSecond + 2);
    const float fading = Alpha(1);
    ASSERT_GT(fading, 0.0f);
    platform::Time::SetTimeScale(0.0f);
    StepFrames(20);
    EXPECT_EQ(Alpha(1), fading);
}

TEST_F(TZ_UIDynamicScoreDisplayerTest, EachPopupPlaysTheNearMissClipOnceThroughThePause) {
    NearMiss(100, Side::Left);
    ASSERT_TRUE(displayer->nearMissSound);
    const platform::AudioSource& sound = *displayer->nearMissSound;
    EXPECT_EQ(sound.gameObject().name(), "near_miss_whoosh");
    EXPECT_EQ(sound.transform().parent()->name(), TZ_CreateAudioSource::kContainerName);
    EXPECT_EQ(sound.spatialBlend, 0.0f);
    EXPECT_FALSE(sound.loop);
    EXPECT_TRUE(sound.ignoreListenerPause);
    EXPECT_TRUE(sound.isPlaying());

    // The clip lasts 0.5 s and plays once.
    StepFrames(kFramesPerSecond);
    EXPECT_FALSE(sound.isPlaying());
}

// The emitters are made with the popups. Each sounds one near miss at a time: a near miss while every
// one still plays gets a new one, and one whose clip has played out is played again from its start.
TEST_F(TZ_UIDynamicScoreDisplayerTest, AnEmitterStillPlayingIsNeverTakenForTheNextNearMiss) {
    const platform::Transform* container = displayer->transform().Find(TZ_CreateAudioSource::kContainerName);
    ASSERT_NE(container, nullptr);
    constexpr std::size_t kMade = TZ_UIDynamicScoreDisplayer::kNearMissEmitters;
    ASSERT_EQ(container->childCount(), kMade);
    for (const platform::Transform* emitter : container->children())
        EXPECT_FALSE(emitter->gameObject().GetComponent<platform::AudioSource>()->isPlaying());

    std::vector<const platform::AudioSource*> sounds;
    // One more near miss than there are emitters, so the last finds them all sounding. The two
    // frames between them give every sound its own playing time, which later separates the first
    // from the rest.
    for (std::size_t miss = 0; miss <= kMade; ++miss) {
        NearMiss(100, Side::Left);
        sounds.push_back(displayer->nearMissSound.Get());
        StepFrames(2);
    }
    for (std::size_t miss = 0; miss <= kMade; ++miss) {
        EXPECT_TRUE(sounds[miss]->isPlaying()) << miss;
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), sounds[miss]), 1) << "each on its own: " << miss;
    }
    EXPECT_EQ(container->childCount(), kMade + 1) << "one more while all were sounding";
    const float playedBefore = sounds[1]->time();

    // The clip lasts 0.5 s: the first has played out, the others not yet.
    StepFrames(kFramesPerSecond / 2 - 2 * static_cast<int>(kMade + 1) + 1);
    // Counted from the first near miss this is frame 33, one past the clip's 32. The second sound
    // started two frames later and is at frame 31, so exactly one emitter is free.
    ASSERT_FALSE(sounds[0]->isPlaying());
    ASSERT_TRUE(sounds[1]->isPlaying());
    NearMiss(100, Side::Right);
    EXPECT_EQ(displayer->nearMissSound.Get(), sounds[0]);
    EXPECT_TRUE(sounds[0]->isPlaying());
    EXPECT_EQ(sounds[0]->time(), 0.0f) << "from its start";
    EXPECT_GT(sounds[1]->time(), playedBefore) << "the others play on undisturbed";

    // In a frozen game (the pause menu) the sounds finish in real time and then play again.
    platform::Time::SetTimeScale(0.0f);
    StepFrames(kFramesPerSecond);
    for (const platform::AudioSource* sound : sounds) EXPECT_FALSE(sound->isPlaying());
    NearMiss(100, Side::Center);
    // With every emitter silent again the first one is taken, and the pool stays at the size it
    // had grown to.
    EXPECT_EQ(displayer->nearMissSound.Get(), sounds[0]);
    EXPECT_EQ(container->childCount(), kMade + 1);
}

TEST_F(TZ_UIDynamicScoreDisplayerTest, AnOutOfRangeIndexFromTheSceneStartsAgainAtSlotZero) {
    // Index 9 is the last valid slot and wraps in the ordinary way; -4 and 42 lie outside the
    // array and would address no label if they were merely stepped on by one.
    for (const int index : {-4, 9, 42}) {
        displayer->index = index;
        NearMiss(100, Side::Center);
        EXPECT_EQ(displayer->index, 0) << index;
    }
}

}  // namespace

}  // namespace game
