/*
 * Checks how a turn is recorded. openBeatRecord takes the start time from the clock and the style
 * from the store; closeBeatRecord adds the stop time and duration and appends the record to the
 * sequence. That sequence is then saved in the profile and read back. A manual clock makes the
 * times exact.
 */
#include <gtest/gtest.h>

#include "app/helpers/store/BeatRecordStoreValue.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/BeatRecording.h"
#include "engine/time/Clock.h"
#include "tests/support/TempFolder.h"

namespace veltrino::app {
namespace {

namespace keys = profile_keys;

class BeatRecordingTest : public ::testing::Test {
protected:
    // Has to be declared before store_, which opens this folder and must be gone before the folder
    // is.
    support::TempFolder folder_;
    ProfileStore store_{folder_.path()};
    engine::ManualClock clock_{1'700'000'000'000};
    BeatSequence recording_;
};

TEST_F(BeatRecordingTest, ABeatTakesTheStyleInForceAndItsDurationFromTheClock) {
    store_.set(keys::beatSoundName, "blipSideSynth");
    store_.set(keys::beatGlowStyle, "flameBeats");
    // The final true is what gives this beat its StrobeLight background; the sound and glow come
    // from the two keys set above.
    BeatRecord open = openBeatRecord(BeatRecord::typeBeat, 7, clock_, store_, true);
    // The clock advances in seconds but records hold milliseconds, so 0.35 gives a stop time 350
    // ms after the start and a duration of 350.0.
    clock_.advance(0.35);
    closeBeatRecord(std::move(open), clock_, recording_);

    ASSERT_EQ(recording_.size(), 1U);
    const BeatRecord& b = recording_[0];
    EXPECT_EQ(b.type, "beat");
    EXPECT_EQ(b.beat, 7);
    EXPECT_EQ(b.startDate, DateTime{1'700'000'000'000});
    EXPECT_EQ(b.stopDate, DateTime{1'700'000'000'350});
    EXPECT_EQ(b.duration, 350.0);
    EXPECT_EQ(b.soundName, "blipSideSynth");
    EXPECT_EQ(b.glowStyle, "flameBeats");
    EXPECT_EQ(b.bgStyle, "StrobeLight");
}

TEST_F(BeatRecordingTest, UnsetStylesAndPausesCarryNoStyleFields) {
    store_.set(keys::beatSoundName, "");  // empty counts as not set
    const BeatRecord plainBeat = openBeatRecord(BeatRecord::typeBeat, 2, clock_, store_, false);
    // The || asks whether the optionals hold a value at all, so a field holding empty text would
    // fail here too.
    EXPECT_FALSE(plainBeat.soundName || plainBeat.glowStyle || plainBeat.bgStyle);

    store_.set(keys::beatSoundName, "8Bit");
    // A sound is set and the last argument is true, yet a pause must take neither.
    const BeatRecord pause = openBeatRecord(BeatRecord::typePause, 0, clock_, store_, true);
    EXPECT_FALSE(pause.soundName || pause.glowStyle || pause.bgStyle);
}

TEST_F(BeatRecordingTest, ATurnsRecordingSurvivesTheProfileRecordWithItsDates) {
    store_.set(keys::beatSoundName, "8Bit");
    BeatRecord lead = openBeatRecord(BeatRecord::typePause, 0, clock_, store_, false);
    clock_.advance(1.2);
    closeBeatRecord(std::move(lead), clock_, recording_);
    BeatRecord hit = openBeatRecord(BeatRecord::typeBeat, 12, clock_, store_, false);
    clock_.advance(0.2);
    closeBeatRecord(std::move(hit), clock_, recording_);
    store_.set(keys::beatsData, beatsToProfileValue(recording_));

    const ProfileStore reopened(folder_.path());
    const ProfileValue& stored = reopened.get(keys::beatsData);
    EXPECT_EQ(beatsFromProfileValue(stored), recording_);
    // Looks at the raw stored value, because the comparison above would also pass if dates were
    // saved as numbers and converted back.
    const auto& first = stored.as<ProfileValue::Array>()->front().as<ProfileValue::Record>()->at("startDate");
    EXPECT_NE(first.as<DateTime>(), nullptr) << "dates stay dates in the profile record";
    // A value that is not a list of beats gives nullopt, which callers can tell apart from an
    // empty sequence.
    EXPECT_EQ(beatsFromProfileValue(ProfileValue{"not beats"}), std::nullopt);
}

}  // namespace
}  // namespace veltrino::app
