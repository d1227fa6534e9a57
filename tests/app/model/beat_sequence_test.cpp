/*
 * Checks the rules applied to a beat sequence before it is sent: durations are limited according
 * to the record's type, and a pause at the end is dropped. It also checks that a turn is appended
 * to the sequence. Both functions change the sequence they are given.
 */
#include <gtest/gtest.h>

#include "app/model/BeatSequenceRules.h"
#include "tests/support/Beats.h"

namespace veltrino::app {
namespace {

using support::beat;
using support::pause;

TEST(NormaliseForSending, ClampsDurationsToTheLimits) {
    // Beats are held to 200 to 2000 ms and pauses to 200 to 300 ms, so a 50 ms tap becomes 200 and
    // a 5 s pause becomes 300. A duration of 0 or none is left alone and not raised to 200.
    const struct {
        const char* what;
        BeatRecord in;
        std::optional<double> out;
    } cases[] = {
        {"beat held 3.5 s", beat(1, 3500), 2000},
        {"tap of 50 ms", beat(1, 50), 200},
        {"beat within limits", beat(1, 1234.5), 1234.5},
        {"pause of 250 ms", pause(250), 250},
        {"pause of 5 s", pause(5000), 300},
        {"pause of 120 ms", pause(120), 200},
        {"pause of 1 s", pause(1000), 300},
        {"beat of 0 ms", beat(1, 0), 0},
        {"beat without duration", beat(1, std::nullopt), std::nullopt},
        {"pause of 0 ms", pause(0), 0},
    };
    for (const auto& c : cases) {
        // The closing beat keeps a tested pause from being dropped as the last record, so index 1
        // is still the case under test.
        BeatSequence sequence{pause(250), c.in, beat(2)};
        normaliseForSending(sequence);
        ASSERT_EQ(sequence.size(), 3U) << c.what;
        EXPECT_EQ(sequence[1].duration, c.out) << c.what;
    }
}

TEST(NormaliseForSending, DropsOnlyATrailingPauseAndReturnsTheSameSequence) {
    BeatSequence endsWithPause{pause(), beat(3), pause()};
    BeatSequence& returned = normaliseForSending(endsWithPause);
    EXPECT_EQ(&returned, &endsWithPause);
    EXPECT_EQ(endsWithPause, (BeatSequence{pause(), beat(3)}));

    BeatSequence endsWithBeat{pause(), beat(3), pause(), beat(5)};
    EXPECT_EQ(normaliseForSending(endsWithBeat).size(), 4U);

    BeatSequence empty;
    EXPECT_TRUE(normaliseForSending(empty).empty());
}

TEST(NormaliseForSending, LeavesAlreadySentRecordsAsTheyWere) {
    // 2000 and 200 lie exactly on the limits, so they must pass unchanged.
    BeatSequence sent{pause(250), beat(3, 2000), pause(200), beat(4, 200)};
    BeatSequence again = sent;
    EXPECT_EQ(normaliseForSending(again), sent);
}

TEST(JoinRecording, AppendsTheTurnToTheSequenceInPlace) {
    BeatSequence sequence{pause(), beat(3)};
    joinRecording(sequence, {pause(), beat(5)});
    EXPECT_EQ(sequence, (BeatSequence{pause(), beat(3), pause(), beat(5)}));
}

}  // namespace
}  // namespace veltrino::app
