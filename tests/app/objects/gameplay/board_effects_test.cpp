/*
 * Checks the sounds and the glows behind a board's pads. The sound tests run
 * GameBoardSoundsManager on a recording player, a manual clock and a store whose writes are
 * counted, so names, volumes, stops and saved settings can be read back. The glow tests run
 * ButtonGlowManager over the particle descriptions of a started game and move its juggler by hand,
 * one frame at a time.
 */
#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/managers/gameplay/ButtonGlowManager.h"
#include "app/managers/sounds/GameBoardSoundsManager.h"
#include "app/objects/gameplay/BoardEffects.h"
#include "engine/display/Sprite.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/time/Juggler.h"
#include "tests/support/FailingRecordWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/fakes/RecordingSoundPlayer.h"
#include "tests/support/scenario/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace veltrino::support {
namespace {

using app::GameBoardSoundsManager;
using ::testing::ElementsAre;

// The order of members matters: the store is built from the folder and the write counter, and the
// sounds manager refers to the player, store and timers. Being last, the manager is built after
// them and destroyed before them.
struct SoundsFixture {
    TempFolder folder;
    FailingRecordWriter writes;
    app::ProfileStore store{folder.path(), writes};
    RecordingSoundPlayer player;
    engine::ManualClock clock;
    engine::TimerQueue timers{clock};
    // Read through the lambda below whenever the manager asks, so a test can switch the challenge
    // on after the fixture is built.
    bool challenge = false;
    GameBoardSoundsManager sounds{player, store, timers, [this] { return challenge; }};

    SoundsFixture() {
        // Registers 16 pads for each of two sets, plus "boom". The choir set isn't registered, and
        // the tests only ask for its name and volume.
        for (const char* set : {"8Bit", "blipSideSynth"}) {
            for (int pad = 1; pad <= 16; ++pad)
                player.addSound(GameBoardSoundsManager::padSound(set, pad).name);
        }
        player.addSound("boom");
    }
};

TEST(GameBoardSounds, EachSetHasItsNamesAndVolumes) {
    struct Case {
        const char* set;
        int pad;
        const char* name;
        double volume;
    };
    for (const Case c : {Case{"8Bit", 1, "VeltrinoSound_8Bit_beat1", 0.19},
                         Case{"blipSideSynth", 12, "VeltrinoSound_blipSideSynth_beat12", 0.3},
                         Case{"choir", 16, "VeltrinoSound_choir_beat16", 1.0},
                         Case{"", 5, "VeltrinoSound_8Bit_beat5", 0.19}}) {
        const auto sound = GameBoardSoundsManager::padSound(c.set, c.pad);
        EXPECT_EQ(sound.name, c.name);
        EXPECT_DOUBLE_EQ(sound.volume, c.volume) << c.set;
    }
}

TEST(GameBoardSounds, TheStyleInForceIsReadFromTheStoreAndWrittenOnlyOnChange) {
    SoundsFixture f;
    EXPECT_EQ(f.store.text(app::profile_keys::beatSoundName), "8Bit") << "set when missing";
    // Counted after construction, which has already written the missing default. Setting the same
    // name must then add no write, and a new name exactly one.
    const std::size_t writes = f.writes.writes();
    f.sounds.setBeatSoundName("8Bit");
    EXPECT_EQ(f.writes.writes(), writes);
    f.sounds.setBeatSoundName("blipSideSynth");
    EXPECT_EQ(f.writes.writes(), writes + 1);
    f.sounds.playBeatSound(12);
    ASSERT_EQ(f.player.plays().size(), 1u);
    EXPECT_EQ(f.player.plays()[0].name, "VeltrinoSound_blipSideSynth_beat12");
    EXPECT_DOUBLE_EQ(f.player.plays()[0].volume, 0.3);
}

TEST(GameBoardSounds, ATimedSoundIsTheEightBitPadForItsTimeWhateverTheSet) {
    SoundsFixture f;
    f.sounds.setBeatSoundName("blipSideSynth");
    f.challenge = true;
    // The second argument is in milliseconds: 250 here matches the 0.25 seconds the clock is moved
    // below. With a time given, the 8Bit name and its volume of 0.19 are used although
    // blipSideSynth is set.
    f.sounds.playBeatSound(5, 250);
    f.sounds.playBeatSound(6, 250);
    EXPECT_THAT(f.player.playingNames(), ElementsAre("VeltrinoSound_8Bit_beat5", "VeltrinoSound_8Bit_beat6"));
    EXPECT_DOUBLE_EQ(f.player.plays()[0].volume, 0.19);
    f.sounds.stopBeatSound();
    EXPECT_EQ(f.player.playingNames().size(), 2u) << "the challenge keeps its own sounds";
    f.clock.advance(0.25);
    // Moving the clock alone stops nothing; the timers fire when the queue is updated.
    f.timers.update();
    EXPECT_TRUE(f.player.playingNames().empty());
}

TEST(GameBoardSounds, APadSoundsForAsLongAsItIsHeldAndNoLongerThanTheBoard) {
    // On the heap, so the test can end the manager's life with reset and look at the result.
    auto f = std::make_unique<SoundsFixture>();
    f->sounds.playBeatSound(3);
    f->sounds.playBeatSound(4);
    f->sounds.playBeatSound(5, 250);
    ASSERT_EQ(f->player.plays().size(), 3u);
    EXPECT_TRUE(f->player.plays()[0].held) << "a held play, whatever the finger's time on the pad";
    EXPECT_TRUE(f->player.plays()[1].held);
    EXPECT_FALSE(f->player.plays()[2].held) << "a timed sound ends by its own timer";

    // A stop in the challenge ends only the current beat sound; the board's end ends the rest.
    f->challenge = true;
    f->sounds.stopBeatSound();
    // A handle of its own, since it is asked again after the fixture and its player are gone. It
    // belongs to beat 3, the first of the three sounds, which the stop must leave playing.
    const auto earlier = f->player.plays()[0].channel;
    EXPECT_TRUE(earlier->isPlaying());
    f.reset();
    EXPECT_FALSE(earlier->isPlaying());
}

TEST(GameBoardSounds, StoppingOutsideTheChallengeSilencesEverySound) {
    SoundsFixture f;
    // Not a beat sound, yet it must stop too: outside the challenge the stop goes to the whole
    // player in a single call.
    f.player.play("boom");
    f.sounds.playBeatSound(3);
    f.sounds.stopBeatSound();
    EXPECT_TRUE(f.player.playingNames().empty());
    EXPECT_EQ(f.player.stopAllCount(), 1);
}

// Lets the game start inside a member initialiser, because the effects below need its assets
// before the test body runs.
Scenario& started(Scenario& game) {
    game.startUp();
    return game;
}

// A board's glow manager over the game's own particle descriptions.
class ButtonGlows : public ::testing::Test {
protected:
    // Declared in order of need: effects read the started game and the random source, and the
    // manager takes the juggler, effects and both sprites.
    Scenario game;
    engine::SeededRandom random{1};
    const app::BoardEffects effects{started(game).game().root().gameAssets(), random};
    engine::Juggler juggler;
    engine::Sprite glows, trail;
    app::ButtonGlowManager manager{game.store(),
                                   app::ButtonGlowManager::Board{juggler, effects, glows, trail}};
};

TEST_F(ButtonGlows, TheTrailStepsTwentyUnitsPerAxisEachFrameAndArrivesOnThePadCentre) {
    manager.spawn(90.f, 380.f);
    manager.startSlide(90.f, 380.f);
    juggler.advanceTime(Scenario::kFrame);  // the movement starts with the next frame
    // From 90, 380 to 270, 560 is 180 units on each axis, which at 20 units a frame takes nine
    // frames. The tenth frame must not carry the trail past the pad.
    manager.updateSlideTargetLoc(270.f, 560.f);
    for (int frame = 1; frame <= 9; ++frame) {
        juggler.advanceTime(Scenario::kFrame);
        EXPECT_FLOAT_EQ(manager.slidePex()->emitterX(), 90.f + 20.f * frame);
        EXPECT_FLOAT_EQ(manager.slidePex()->emitterY(), 380.f + 20.f * frame);
    }
    juggler.advanceTime(Scenario::kFrame);
    EXPECT_FLOAT_EQ(manager.slidePex()->emitterX(), 270.f);

    manager.setToSlideColors();
    EXPECT_EQ(manager.activeGlows()[0]->settings().finishSize, 50.f);
    manager.destoryAllButtonGlows();
    // Neither count can be negative, so a sum of 0 means that both sprites are empty.
    EXPECT_EQ(glows.numChildren() + trail.numChildren(), 0u);
    EXPECT_EQ(manager.slidePex(), nullptr);
}

TEST_F(ButtonGlows, FlameBeatsSpawnFlamesAndATrailInFlameColours) {
    manager.setBeatGlowStyle(app::ButtonGlowManager::VeltrinoGlowStyle_flameBeats);
    manager.startSlide(90.f, 380.f);
    // Pure red at full opacity; the variance checked next lets only green vary in the final
    // colour.
    EXPECT_EQ(manager.slidePex()->settings().startColor, (engine::ParticleColor{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(manager.slidePex()->settings().finishColorVariance,
              (engine::ParticleColor{0.f, 0.46f, 0.f, 1.f}));

    // The preparation screen's manager has no board: it sets the style and draws nothing.
    app::ButtonGlowManager styleOnly(game.store());
    // Goes to the same store the fixture's manager uses, so "normal" must replace the flame style
    // set above.
    styleOnly.setBeatGlowStyle(app::ButtonGlowManager::VeltrinoGlowStyle_normal);
    styleOnly.spawn(0.f, 0.f);
    EXPECT_EQ(game.store().text(app::profile_keys::beatGlowStyle), "normal");
}

}  // namespace
}  // namespace veltrino::support
