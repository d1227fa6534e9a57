/*
 * Checks the text form in which a FanoutNote travels: fanoutPayloads turns a note into zero or
 * more strings of bounded size, and readFanoutPayload turns one string back into a note or refuses
 * it. The tests cover splitting a long id list, the round trip of three push kinds, and malformed
 * input.
 */
#include <gtest/gtest.h>

#include "server/push/FanoutPayload.h"

namespace veltrino::server {
namespace {

// Adding 1000 keeps the number four digits wide for n from 0 to 8999, so each id is 32+1+60+4 = 97
// characters and differs only at its end.
std::string deviceId(int n) {
    return std::string(32, 'a') + "." + std::string(60, 'b') + std::to_string(1000 + n);
}

TEST(FanoutPayload, ManyIdsSplitIntoPayloadsThatEachFitAndTogetherCarryThemAll) {
    FanoutNote note{"f00d", PushKind::GameOver, {}};
    // 200 ids of 97 characters come to 19400 characters before separators, which is enough to need
    // more than one payload.
    for (int n = 0; n < 200; ++n) note.deviceIds.push_back(deviceId(n));
    const auto payloads = fanoutPayloads(note);
    ASSERT_GT(payloads.size(), 1u);
    std::vector<std::string> carried;
    for (const std::string& payload : payloads) {
        EXPECT_LE(payload.size(), kMaxFanoutPayload);
        const auto read = readFanoutPayload(payload);
        ASSERT_TRUE(read) << payload;
        EXPECT_EQ(read->origin, note.origin);
        EXPECT_EQ(read->kind, note.kind);
        carried.insert(carried.end(), read->deviceIds.begin(), read->deviceIds.end());
    }
    // Comparing the joined lists in order catches an id that is lost, repeated or moved at a
    // split.
    EXPECT_EQ(carried, note.deviceIds);
    EXPECT_TRUE(fanoutPayloads({"f00d", PushKind::Turn, {}}).empty()) << "nobody to tell";
}

TEST(FanoutPayload, EachKindComesBackAsItWent) {
    for (const PushKind kind : {PushKind::NewGame, PushKind::Turn, PushKind::GameOver}) {
        const FanoutNote note{"origin", kind, {deviceId(1), deviceId(2)}};
        const auto payloads = fanoutPayloads(note);
        ASSERT_EQ(payloads.size(), 1u);
        EXPECT_EQ(readFanoutPayload(payloads[0]), note);
    }
}

TEST(FanoutPayload, AnythingElseOnTheChannelIsNoNote) {
    // Missing ids, an unknown kind, an empty origin and doubled spaces must each be refused rather
    // than read as a note with an empty field.
    for (const char* payload : {"", "origin", "origin turn", "origin turn ", "origin someKind id", " turn id",
                                "origin turn  id", "origin  turn id"}) {
        EXPECT_FALSE(readFanoutPayload(payload)) << '"' << payload << '"';
    }
}

}  // namespace
}  // namespace veltrino::server
