/*
 * Checks the relay that hands push notes to devices through long polls. A test registers devices,
 * sends notes to their ids and polls with a stream name and the last number seen; the answer comes
 * through a callback, at once when there are notes and later when the poll is held. The fixture's
 * clock is moved by hand, so keeping times pass without waiting. Held polls end through a note, a
 * newer poll, a stop or the hold time running out.
 */
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "server/push/PushRelay.h"

namespace veltrino::server {
namespace {

using namespace std::chrono_literals;

const std::string kKey(32, 'k');

// Collects the answers of one poll; `count` tells whether it was answered at all.
struct Answers {
    std::vector<PollAnswer> got;
    // The callback keeps a pointer to this object, so it must outlive its held poll. A test that
    // leaves a poll held calls relay.stop() before its Answers go out of scope.
    PushRelay::Answer sink() {
        return [this](PollAnswer answer) { got.push_back(std::move(answer)); };
    }
    [[nodiscard]] std::vector<std::uint64_t> seqs() const {
        std::vector<std::uint64_t> out;
        for (const PushNote& note : got.back().notes) out.push_back(note.seq);
        return out;
    }
};

class PushRelayTest : public ::testing::Test {
protected:
    PushMessage messageTo(const std::vector<std::string>& ids, PushKind kind = PushKind::Turn) {
        PushMessage message;
        message.recipientUid = 7;
        message.androidIds = ids;
        message.kind = kind;
        message.gameId = 99;
        return message;
    }

    // now comes before relay because the relay's clock reads it. The limits are a 10 s hold, 1 h
    // of keeping and 3 notes per device.
    std::chrono::steady_clock::time_point now{std::chrono::hours(1000)};
    PushRelay relay{"100000000001", kKey, PushRelay::Limits{10s, 1h, 3}, [this] { return now; }};
    std::string ann = *relay.registerDevice("100000000001");
    std::string bob = *relay.registerDevice("100000000001");
};

TEST_F(PushRelayTest, OnlyIdsTheRelayIssuedAreAccepted) {
    EXPECT_FALSE(relay.registerDevice("999999999999"));
    EXPECT_FALSE(relay.registerDevice(""));
    EXPECT_NE(ann, bob);
    EXPECT_TRUE(relay.isRegistration(ann));

    // Same sender id but another key: ids issued by this relay must mean nothing to the first one.
    PushRelay other{"100000000001", std::string(32, 'o'), {}};
    std::string tampered = ann;
    // Swaps the first character for a different one whatever it was, so the tampered id can't
    // equal the real one.
    tampered[0] = tampered[0] == 'a' ? 'b' : 'a';
    for (const std::string& forged : {std::string(), std::string("x"), tampered, ann + "0",
                                      ann.substr(0, ann.find('.')), *other.registerDevice("100000000001")}) {
        SCOPED_TRACE(forged);
        EXPECT_FALSE(relay.isRegistration(forged));
        Answers answers;
        relay.poll(forged, relay.stream(), 0, answers.sink());
        ASSERT_EQ(answers.got.size(), 1u);
        EXPECT_EQ(answers.got[0].status, PollStatus::UnknownRegistration);
        relay.notify(messageTo({forged}));
    }
    EXPECT_EQ(relay.heldPolls(), 0u);
    // Nothing can poll for those ids, so nothing may be kept for them: not even a number was taken.
    relay.notify(messageTo({ann}));
    Answers annPoll;
    relay.poll(ann, relay.stream(), 0, annPoll.sink());
    ASSERT_EQ(annPoll.got.size(), 1u);
    EXPECT_EQ(annPoll.seqs(), std::vector<std::uint64_t>{1});
}

TEST_F(PushRelayTest, AHeldPollIsAnsweredByTheNextNoteForItsDeviceOnly) {
    Answers annPoll;
    Answers bobPoll;
    relay.poll(ann, relay.stream(), 0, annPoll.sink());
    relay.poll(bob, relay.stream(), 0, bobPoll.sink());
    EXPECT_TRUE(annPoll.got.empty()) << "nothing to say yet: held";
    EXPECT_EQ(relay.heldPolls(), 2u);

    relay.notify(messageTo({ann, "some-phone-token"}, PushKind::NewGame));
    ASSERT_EQ(annPoll.got.size(), 1u);
    EXPECT_EQ(annPoll.got[0].status, PollStatus::Delivered);
    ASSERT_EQ(annPoll.got[0].notes.size(), 1u);
    EXPECT_EQ(annPoll.got[0].notes[0].kind, PushKind::NewGame);
    EXPECT_TRUE(bobPoll.got.empty()) << "ann's note is not bob's";

    PushMessage toIos = messageTo({});
    toIos.iosIds = {bob};  // a desktop imitating an iPhone keeps its relay id as its iOS push id
    relay.notify(toIos);
    ASSERT_EQ(bobPoll.got.size(), 1u);
    ASSERT_EQ(bobPoll.got[0].notes.size(), 1u);
    // Polling again with this number acknowledges the note; with 0 it would be answered at once
    // with the same note instead of being held.
    const std::uint64_t seen = bobPoll.got[0].notes[0].seq;
    bobPoll.got.clear();
    relay.poll(bob, relay.stream(), seen, bobPoll.sink());

    relay.stop();
    ASSERT_EQ(bobPoll.got.size(), 1u) << "stopping answers what is held";
    EXPECT_TRUE(bobPoll.got[0].notes.empty());
    Answers late;
    relay.poll(bob, relay.stream(), 0, late.sink());
    EXPECT_EQ(late.got.size(), 1u) << "after stop, answered at once";
}

TEST_F(PushRelayTest, NotesWaitForAnAwayDeviceUntilAcknowledgedWithinTheirLimits) {
    relay.notify(messageTo({ann}));
    relay.notify(messageTo({ann}, PushKind::GameOver));
    Answers first;
    relay.poll(ann, "", 0, first.sink());
    ASSERT_EQ(first.got.size(), 1u);
    ASSERT_EQ(first.got[0].notes.size(), 2u);
    const std::uint64_t last = first.got[0].notes[1].seq;

    Answers unacknowledged;
    // last would acknowledge both notes if the stream name matched. Under another name it is
    // ignored, and the same two numbers come back.
    relay.poll(ann, "an earlier run", last, unacknowledged.sink());
    ASSERT_EQ(unacknowledged.got.size(), 1u) << "another run's numbers acknowledge nothing";
    EXPECT_EQ(unacknowledged.seqs(), first.seqs());

    Answers acknowledged;
    relay.poll(ann, relay.stream(), last, acknowledged.sink());
    EXPECT_TRUE(acknowledged.got.empty()) << "all seen: held";
    relay.notify(messageTo({ann}));
    ASSERT_EQ(acknowledged.got.size(), 1u);
    EXPECT_GT(acknowledged.got[0].notes.at(0).seq, last);

    for (int i = 0; i < 5; ++i) relay.notify(messageTo({bob}));
    Answers bounded;
    relay.poll(bob, "", 0, bounded.sink());
    EXPECT_EQ(bounded.got.at(0).notes.size(), 3u) << "only the newest few are kept";

    relay.notify(messageTo({bob}));
    // 61 minutes is just past the 1 h keeping time, so the notes left from the unacknowledged poll
    // above go as well as the newest one.
    now += 61min;
    Answers stale;
    relay.poll(bob, "", 0, stale.sink());
    EXPECT_TRUE(stale.got.empty()) << "notes older than the keeping time are gone";
    relay.stop();
}

TEST_F(PushRelayTest, ANewerPollReplacesTheHeldOne) {
    Answers older;
    Answers newer;
    relay.poll(ann, relay.stream(), 0, older.sink());
    relay.poll(ann, relay.stream(), 0, newer.sink());
    ASSERT_EQ(older.got.size(), 1u);
    EXPECT_EQ(older.got[0].status, PollStatus::Replaced);
    // One, not two: the older poll left when it was answered as replaced, so the note below
    // reaches the newer one alone.
    EXPECT_EQ(relay.heldPolls(), 1u);
    relay.notify(messageTo({ann}));
    EXPECT_EQ(newer.got.size(), 1u);
    EXPECT_EQ(older.got.size(), 1u);
}

TEST(PushRelay, AHoldRunsOutWithAnEmptyAnswer) {
    // No clock is passed here, so the 20 ms hold runs in real time; the 30 s below only bound a
    // failing run.
    PushRelay relay{"1", std::string(32, 'k'), PushRelay::Limits{20ms, 1h, 8}};
    std::promise<PollAnswer> answered;
    relay.poll(*relay.registerDevice("1"), relay.stream(), 0,
               [&answered](PollAnswer answer) { answered.set_value(std::move(answer)); });
    auto future = answered.get_future();
    ASSERT_EQ(future.wait_for(30s), std::future_status::ready);
    const PollAnswer answer = future.get();
    EXPECT_EQ(answer.status, PollStatus::Delivered);
    EXPECT_TRUE(answer.notes.empty());
    EXPECT_EQ(relay.heldPolls(), 0u);
}

}  // namespace
}  // namespace veltrino::server
