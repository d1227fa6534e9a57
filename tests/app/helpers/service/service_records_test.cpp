/*
 * Checks how AMF values from the service become the app's records. Beats are converted in both
 * directions, while games, accounts and users are only read. Each test builds its own wire value,
 * converts it and compares the fields, so the tests share no state and can run in any order.
 */
#include "app/helpers/service/ServiceRecords.h"

#include <gtest/gtest.h>

namespace veltrino::app::service_records {
namespace {

using amf::Value;

TEST(ServiceRecords, BeatsRoundTripWithDatesStayingDatesAndOptionalFieldsLeftOut) {
    // The pause leaves its three style fields empty and the beat fills them, so one sequence
    // covers both forms. The last number is the length in milliseconds between the two dates: 400
    // - 123 = 277 for the pause and 1000 - 400 = 600 for the beat.
    const BeatSequence beats{
        {"pause", 0, DateTime{1'700'000'000'123}, {}, {}, {}, DateTime{1'700'000'000'400}, 277.0},
        {"beat", 16, DateTime{1'700'000'000'400}, "blipSideSynth", "flameBeats", "StrobeLight",
         DateTime{1'700'000'001'000}, 600.0}};
    const Value wire = beatsToAmf(beats);
    EXPECT_TRUE(wire[0]["startDate"].isDate());
    EXPECT_TRUE(wire[0]["soundName"].isUndefined()) << "a pause carries no sound";
    EXPECT_EQ(beatsFromAmf(wire), beats);
}

TEST(ServiceRecords, GameRecordReadsIdsByValueAndWinnerAndPrizeByTruth) {
    struct Case {
        const char* name;
        // Kept as wire values so that a case can hold null, a number, text or a boolean; the two
        // fields after them are the decoded results.
        Value winnerId, claimedPrize;
        std::int64_t winner;
        bool claimed;
    };
    const Case cases[] = {
        {"running: null and false", nullptr, false, 0, false},
        {"running: 0 and 0", 0, 0, 0, false},
        {"won, unclaimed", 12, 0, 12, false},
        {"won as text, claimed as 1", "12", 1, 12, true},
        {"claimed as true", 20, true, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ids arrive on purpose as text, integer and double: "317", 12 and 20.0 must all end
        // up as plain integers.
        const Value wire(amf::Object{{"id", "317"},
                                     {"p1uid", 12},
                                     {"p2uid", 20.0},
                                     {"p1username", "ann"},
                                     {"p2fbid", nullptr},
                                     {"p1lives", 3},
                                     {"p2lives", 1},
                                     {"gameStage", 2},
                                     {"currentMaxBeats", 4},
                                     {"lastTurnById", "20"},
                                     {"winnerId", c.winnerId},
                                     {"claimedPrize", c.claimedPrize},
                                     {"p1GameStageAdvanceSeen", 2},
                                     {"p2GameStageAdvanceSeen", 1}});
        const GameRecord game = gameFromAmf(wire);
        EXPECT_EQ(game.id, 317);
        EXPECT_EQ(game.p2uid, 20);
        EXPECT_EQ(game.p1username, "ann");
        EXPECT_EQ(game.p2fbid, "") << "null arrives as the empty text";
        EXPECT_EQ(game.lastTurnById, 20);
        EXPECT_EQ(game.gameStage, 2);
        EXPECT_EQ(game.winnerId, c.winner);
        EXPECT_EQ(game.claimedPrize, c.claimed);
    }
}

TEST(ServiceRecords, OddShapesReadAsEmptyNotAsCrashes) {
    EXPECT_TRUE(gamesFromAmf(Value(nullptr)).empty());
    // Elements that are not objects are skipped, so this array of two gives no games rather than
    // two blank ones.
    EXPECT_TRUE(gamesFromAmf(Value(amf::Array{Value(3), Value("x")})).empty());
    EXPECT_TRUE(beatsFromAmf(Value("beats")).empty());
    // The text "0" must give a count of 0, while null must give an empty optional.
    const AccountRow row =
        accountRowFromAmf(Value(amf::Object{{"currentFreeCoins", "0"}, {"coinRegenStartDate", nullptr}}));
    ASSERT_TRUE(row.currentFreeCoins.has_value());
    EXPECT_EQ(*row.currentFreeCoins, 0) << "a stored 0 is a real count";
    EXPECT_FALSE(row.coinRegenStartDate.has_value());
    EXPECT_FALSE(
        accountRowFromAmf(Value(amf::Object{{"currentFreeCoins", nullptr}})).currentFreeCoins.has_value());
    const OpponentData user = userFromAmf(Value(amf::Object{{"uid", "20"}, {"username", "bob"}}));
    EXPECT_EQ(user.uid, 20);
    EXPECT_EQ(user.username, "bob");
}

}  // namespace
}  // namespace veltrino::app::service_records
