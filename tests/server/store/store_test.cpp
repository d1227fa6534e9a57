/*
 * Holds both store kinds to one contract: accounts, games, replies and sessions survive a reopen,
 * unique fields are guarded, the open game queue hands out a game once, and a unit that throws
 * leaves nothing. Cases write through transact or inTransaction and often call reopen() before
 * reading back. A failed EXPECT inside a callback does not throw, so that transaction still
 * commits.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "server/store/StoreError.h"
#include "store_backends.h"

namespace veltrino::server {
namespace {

// Fills the nullable fields too but leaves uid to the insert, so a test sets the uid on its
// expected copy before comparing.
Account sampleAccount() {
    Account account;
    account.username = "BeatQueen";
    account.email = "Queen@Example.org";
    account.passwordHash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
    account.fbid = "100004";
    account.name = "Queen Bee";
    account.firstname = "Queen";
    account.icon = "https://graph.example/100004/picture";
    account.androidPushIds = {"reg-1"};
    account.iosPushIds = {"ios-a", "ios-b"};
    account.currentFreeCoins = 7;
    account.coinRegenStartDate = "Tue Mar 4 09:05:07 GMT+0100 2014";
    account.sawCoinSpecial = true;
    return account;
}

// Player 2 has uid 0, a seat no account holds yet, and is known by the username alone. The pending
// game test builds on that.
Game sampleGame(std::int64_t p1uid) {
    Game game;
    game.p1 = {p1uid, "BeatQueen", "100004", "Queen Bee", "Queen", "icon1", 3, 1};
    game.p2 = {0, "Drummer", "", "", "", "", 3, 0};
    game.gameStage = 2;
    game.currentMaxBeats = 4;
    game.beatsData = std::string("\x09\x05\x01\x00\x04\x07", 6);  // embedded NUL must survive
    game.lastTurnById = p1uid;
    game.lastSubmitterName = "Queen Bee";
    return game;
}

// Every case runs against each store kind: they keep the same promises.
class StoreTest : public testing::OpenStoreTest {
protected:
    void reopen() {
        // The old store is closed first; a plain assignment would open the new one while the old
        // one still had the data open.
        store.reset();
        store = backend->open();
    }

    std::int64_t addAccount(Account account) {
        return inTransaction(*store, [&](StoreTransaction& tx) { return tx.insertAccount(account); });
    }
};

TEST_P(StoreTest, AccountsComeBackWithEveryFieldAfterARestart) {
    Account bare;  // nothing but defaults: nullable fields stay null
    const auto first = addAccount(sampleAccount());
    const auto second = addAccount(bare);
    reopen();

    store->transact([&](StoreTransaction& tx) {
        Account expected = sampleAccount();
        expected.uid = first;
        EXPECT_EQ(tx.accountByUid(first), expected);
        EXPECT_EQ(tx.accountByUsername("beatqueen"), expected);
        EXPECT_EQ(tx.accountByEmail("QUEEN@example.ORG"), expected);
        EXPECT_EQ(tx.accountByFacebookId("100004"), expected);

        bare.uid = second;
        EXPECT_EQ(tx.accountByUid(second), bare);
        EXPECT_FALSE(tx.accountByUid(second)->currentFreeCoins.has_value());
        EXPECT_FALSE(tx.accountByUid(second)->coinRegenStartDate.has_value());
        // Empty texts are "none", never a match for an account without one.
        EXPECT_FALSE(tx.accountByUsername(""));
        EXPECT_FALSE(tx.accountByFacebookId(""));
        EXPECT_FALSE(tx.accountByUid(9999));
    });
}

// Store errors reach the service log, so they name the constraint, never the row's values.
TEST_P(StoreTest, AnErrorQuotesNoValueOfTheRow) {
    const std::int64_t uid = addAccount(sampleAccount());
    const WalletEntry entry{uid, 5, 5, "purchase:token-7f3a9c", "purchase pack"};
    inTransaction(*store, [&](StoreTransaction& tx) { tx.appendWalletEntry(entry); });
    try {
        // The same entry again reuses the ledger key, which is what the store must refuse.
        inTransaction(*store, [&](StoreTransaction& tx) { tx.appendWalletEntry(entry); });
        ADD_FAILURE() << "a reused ledger key was accepted";
    } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()).find("token-7f3a9c"), std::string::npos) << e.what();
    }
}

TEST_P(StoreTest, UniqueFieldsIgnoreCaseAndAllowAnyNumberOfEmptyOnes) {
    addAccount(sampleAccount());
    addAccount(Account{});
    addAccount(Account{});  // a second account without username, e-mail or Facebook id is fine

    struct Clash {
        const char* what;
        Account account;
    };
    // Each of these shares one field with the sample account, so a refusal can come from that
    // field alone. Two differ from it in case, while the Facebook id is identical.
    Account sameName, sameEmail, sameFbid;
    sameName.username = "BEATQUEEN";
    sameEmail.email = "queen@example.org";
    sameFbid.fbid = "100004";
    for (const auto& clash :
         {Clash{"username", sameName}, Clash{"email", sameEmail}, Clash{"fbid", sameFbid}}) {
        EXPECT_THROW(addAccount(clash.account), StoreError) << clash.what;
    }
}

TEST_P(StoreTest, ExplicitUidIsKeptAndUpdateRewritesEveryField) {
    Account demo;
    // A uid set before the insert is taken as it is, in place of one the store would hand out.
    demo.uid = 2;
    demo.fbid = "demo2";
    ASSERT_EQ(addAccount(demo), 2);

    Account changed = sampleAccount();
    changed.uid = 2;
    // Clears the sample's 7, so the update also has a null to write.
    changed.currentFreeCoins.reset();
    store->transact([&](StoreTransaction& tx) { tx.updateAccount(changed); });
    store->transact([&](StoreTransaction& tx) { EXPECT_EQ(tx.accountByUid(2), changed); });
    // Ids given out later never repeat the one given explicitly.
    EXPECT_GT(addAccount(Account{}), 2);
}

TEST_P(StoreTest, GamesRoundTripAndListByEitherPlayerOldestFirst) {
    const auto alice = addAccount(Account{});
    const auto bob = addAccount(Account{});
    Game first = sampleGame(alice);
    Game second = sampleGame(bob);
    // Alice is player 1 in the first game and player 2 in the second, so the list has to look at
    // both seats.
    second.p2.uid = alice;
    second.winnerId = bob;
    second.claimedPrize = true;
    second.randomGame = true;
    // Empty beats data must come back empty, next to the first game's bytes with a NUL among them.
    second.beatsData.clear();
    Game unrelated = sampleGame(bob);

    store->transact([&](StoreTransaction& tx) {
        first.id = tx.insertGame(first);
        second.id = tx.insertGame(second);
        unrelated.id = tx.insertGame(unrelated);
    });
    reopen();

    store->transact([&](StoreTransaction& tx) {
        EXPECT_EQ(tx.gameById(first.id), first);
        EXPECT_EQ(tx.gameById(second.id), second);
        EXPECT_EQ(tx.gamesOfPlayer(alice), (std::vector<Game>{first, second}));
        // The unrelated game was inserted last, so the id after it belongs to no game.
        EXPECT_FALSE(tx.gameById(unrelated.id + 1));

        first.p2.lives = 1;
        first.winnerId = alice;
        first.beatsData = "other";
        tx.updateGame(first);
        EXPECT_EQ(tx.gameById(first.id), first);
    });
}

TEST_P(StoreTest, PendingGamesAttachByFacebookIdOrUsernameOnly) {
    const auto creator = addAccount(Account{});
    const auto newcomer = addAccount(Account{});
    const auto someoneElse = addAccount(Account{});
    Game byFbid = sampleGame(creator);
    // Leaves the Facebook id as the only way to match this game, while byName has no Facebook id
    // and matches by username alone.
    byFbid.p2.username.clear();
    byFbid.p2.fbid = "555";
    Game byName = sampleGame(creator);
    byName.p2.username = "DRUMMER";
    Game takenAlready = sampleGame(creator);
    // This game and the open random one also carry the sample's username "Drummer", so both would
    // match either way if the seat or the random flag were ignored.
    takenAlready.p2.uid = someoneElse;
    takenAlready.p2.fbid = "555";
    Game openRandom = sampleGame(creator);
    openRandom.randomGame = true;
    openRandom.p2.fbid = "555";

    store->transact([&](StoreTransaction& tx) {
        for (Game* game : {&byFbid, &byName, &takenAlready, &openRandom}) game->id = tx.insertGame(*game);
        EXPECT_TRUE(tx.hasPendingGames("555", ""));
        EXPECT_TRUE(tx.hasPendingGames("", "dRUMMER"));
        // Near misses: another id, and the first letters of "Drummer". A match needs the whole
        // text.
        EXPECT_FALSE(tx.hasPendingGames("556", "drum"));
        EXPECT_FALSE(tx.hasPendingGames("", "")) << "empty texts match nothing";
        tx.attachPendingGames(newcomer, "555", "drummer");
        // The open random game still has uid 0 and both matching texts here, yet it does not
        // count.
        EXPECT_FALSE(tx.hasPendingGames("555", "drummer")) << "an open random game is never pending";
        std::vector<std::int64_t> ids;
        for (const Game& game : tx.gamesOfPlayer(newcomer)) ids.push_back(game.id);
        EXPECT_EQ(ids, (std::vector<std::int64_t>{byFbid.id, byName.id}));
        EXPECT_EQ(tx.gameById(takenAlready.id)->p2.uid, someoneElse);
        EXPECT_EQ(tx.gameById(openRandom.id)->p2.uid, 0);
    });
}

TEST_P(StoreTest, OpenGameQueueSkipsTheCallersOwnAndHandsEachOutOnce) {
    const auto alice = addAccount(Account{});
    const auto bob = addAccount(Account{});
    store->transact([&](StoreTransaction& tx) {
        const auto alicesGame = tx.insertGame(sampleGame(alice));
        const auto bobsGame = tx.insertGame(sampleGame(bob));
        tx.enqueueOpenGame(alicesGame, alice);
        tx.enqueueOpenGame(bobsGame, bob);

        // Alice queued first, but her own game is passed over, so she is offered bob's, and bob is
        // offered hers.
        EXPECT_EQ(tx.oldestOpenGameNotBy(alice), bobsGame);
        EXPECT_EQ(tx.oldestOpenGameNotBy(bob), alicesGame);
        EXPECT_TRUE(tx.removeOpenGame(bobsGame));
        // The second removal returns false, which tells a caller that the game has already gone.
        EXPECT_FALSE(tx.removeOpenGame(bobsGame));
        EXPECT_FALSE(tx.isOpenGame(bobsGame));
        EXPECT_TRUE(tx.isOpenGame(alicesGame));
        // Only alice's own game is left in the queue, so there is nothing to offer her.
        EXPECT_FALSE(tx.oldestOpenGameNotBy(alice));
    });
}

TEST_P(StoreTest, AFailedUnitOfWorkLeavesNothingBehind) {
    const auto alice = addAccount(Account{});
    // The unit makes an account change, a new game and a reply before it throws, so three kinds of
    // write have to be undone. The exception reaches the caller with its own type, not wrapped in
    // a StoreError.
    EXPECT_THROW(store->transact([&](StoreTransaction& tx) {
        Account renamed = *tx.accountByUid(alice);
        renamed.username = "changed";
        tx.updateAccount(renamed);
        tx.insertGame(sampleGame(alice));
        tx.storeReply("key", "reply");
        throw std::runtime_error("refused half-way");
    }),
                 std::runtime_error);
    // Reading through a new store shows what the database holds, not what the old store might
    // remember.
    reopen();
    store->transact([&](StoreTransaction& tx) {
        EXPECT_EQ(tx.accountByUid(alice)->username, "");
        EXPECT_TRUE(tx.gamesOfPlayer(alice).empty());
        EXPECT_FALSE(tx.storedReply("key"));
    });
}

TEST_P(StoreTest, StoredRepliesAndSessionsAreKeptAndNeverDuplicated) {
    const auto alice = addAccount(Account{});
    store->transact([&](StoreTransaction& tx) {
        // The explicit length keeps the bytes after the NUL, which would otherwise end the text
        // after one byte.
        tx.storeReply("k1", std::string("\x0a\x00\x01", 3));
        tx.insertSession("hash-1", alice, 1'700'000'000);
        tx.insertSession("hash-2", alice, 1'700'000'000);
    });
    reopen();
    store->transact([&](StoreTransaction& tx) {
        EXPECT_EQ(tx.storedReply("k1"), std::string("\x0a\x00\x01", 3));
        EXPECT_FALSE(tx.storedReply("k2"));
        const auto session = tx.storedSession("hash-1");
        ASSERT_TRUE(session);
        EXPECT_EQ(session->uid, alice);
        EXPECT_EQ(session->usedAt, 1'700'000'000);
        EXPECT_FALSE(tx.storedSession("hash-9"));
        tx.touchSession("hash-1", 1'700'000'600);
        tx.deleteSession("hash-2");
    });
    reopen();
    store->transact([&](StoreTransaction& tx) {
        // value_or turns a missing session into a failed comparison instead of a read from an
        // empty optional.
        EXPECT_EQ(tx.storedSession("hash-1").value_or(StoredSession{}).usedAt, 1'700'000'600);
        EXPECT_FALSE(tx.storedSession("hash-2"));
    });
    // A key that is already stored is refused, not overwritten.
    EXPECT_THROW(store->transact([](StoreTransaction& tx) { tx.storeReply("k1", "again"); }), StoreError);
    // A session must name a real account.
    EXPECT_THROW(store->transact([](StoreTransaction& tx) { tx.insertSession("hash-3", 424242, 1); }),
                 StoreError);
    // Two refused units in a row must leave the store usable.
    EXPECT_TRUE(store->healthy());
}

TEST_P(StoreTest, TwoStoresOnOneDatabaseWaitForEachOtherInsteadOfFailing) {
    const auto second = backend->open();
    constexpr int kEach = 25;
    const auto insertMany = [](Store& target) {
        for (int i = 0; i < kEach; ++i) {
            target.transact([](StoreTransaction& tx) {
                // The session is named after the uid the insert returned, so the names come out
                // the same however the two stores take turns.
                const auto uid = tx.insertAccount(Account{});
                tx.insertSession("session-" + std::to_string(uid), uid, 1);
            });
        }
    };
    std::thread other([&] { insertMany(*second); });
    insertMany(*store);
    other.join();

    store->transact([&](StoreTransaction& tx) {
        // Two stores with 25 units each give uids 1 to 50 on fresh data. A unit that was lost
        // would leave a gap that this loop meets.
        for (std::int64_t uid = 1; uid <= 2 * kEach; ++uid) {
            EXPECT_EQ(tx.storedSession("session-" + std::to_string(uid)).value_or(StoredSession{}).uid, uid);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, testing::kStoreKinds, testing::storeKindName);

}  // namespace
}  // namespace veltrino::server
