/*
 * Plays desktop push end to end: devices with the real HTTP client and timers on one side, a live
 * service with its relay on the other. A device registers, stores its id and polls the relay, and
 * a note that arrives becomes a refresh and a toast. Transfers and timers advance only while a
 * test runs the loop, so waiting is done through `loopUntil`. A device has to hold its
 * registration id before `signUp`, because that call is what ties the id to the account.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "app/helpers/push/PushNotificationHelper.h"
#include "app/helpers/store/GameLock.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "engine/screens/Stage.h"
#include "engine/time/Clock.h"
#include "engine/time/TimerQueue.h"
#include "notify/Notifier.h"
#include "notify/SignedInProfiles.h"
#include "program/desktop/CurlHttpClient.h"
#include "program/services/DesktopPushClient.h"
#include "protocol/amf/Reading.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/GameLoop.h"
#include "tests/support/live/LiveService.h"
#include "tests/support/scenario/RecordingDialogs.h"

namespace veltrino::app {
namespace {

using server::testing::LiveService;
using server::testing::Player;

// One game on one machine: its own profile, its own push registration.
struct Device {
    Device(const std::filesystem::path& folder, HttpClient& http, engine::TimerQueue& timers,
           engine::Stage& stage, const std::string& relay)
        : store(folder), dialogs(stage) {
        // `relay` is captured by value because the argument is a temporary built in `device()`; a
        // reference to it would dangle once the constructor returns. `http` and `timers` belong to
        // the fixture, and `store` and `dialogs` to this object.
        push.useServices(
            [&, relay](const std::string& senderId) {
                return std::make_unique<DesktopPushClient>(http, timers, store, dialogs, relay, senderId);
            },
            store, engine::Platform{"Linux"}, "100000000001");
        // Captures `this`, so a Device has to stay at one address; `device()` hands it out in a
        // unique_ptr.
        push.handleRefreshFunction = [this] { ++refreshes; };
    }
    [[nodiscard]] std::string registrationId() const {
        // Gives the first stored id, or an empty string when the entry is missing, is not an
        // array, is empty or starts with something other than a string. Tests wait for it to
        // become non-empty.
        const auto* ids = store.get(profile_keys::androidPushNotifyIds).as<ProfileValue::Array>();
        return ids != nullptr && !ids->empty() && ids->front().as<std::string>() != nullptr
                   ? *ids->front().as<std::string>()
                   : "";
    }

    // Declared before `push`, as is `dialogs`, so both are still alive while `push` and the client
    // it uses are destroyed.
    ProfileStore store;
    support::RecordingDialogs dialogs;
    PushNotificationHelper push;
    int refreshes = 0;
};

class DesktopPushLive : public ::testing::Test {
protected:
    // Each pass polls the transfers and then runs the due timers; replies need the one and
    // scheduled work the other.
    void loopUntil(const std::function<bool()>& done) {
        testing::loopUntil(
            [this] {
                http.poll();
                timers.update();
            },
            done);
    }
    // The loop for a while with nothing to wait for: long enough for a client polling in a tight
    // loop to show it.
    void loopAWhile() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        loopUntil([until] { return std::chrono::steady_clock::now() >= until; });
    }
    // The name picks the profile folder, so a second device of the same name starts from what the
    // first one stored.
    std::unique_ptr<Device> device(const std::string& name) {
        return std::make_unique<Device>(folder / name, http, timers, stage, service.baseUrl() + "/push/");
    }
    // The account call carries the device's registration id, as the sign-in screens send it.
    Player signUp(const std::string& username, const Device& on) {
        // The uid is 0 until the reply names one, and stays 0 if the reply's first element cannot
        // be read as an id.
        Player player{service.client(), 0, username, ""};
        amf::Array ids;
        ids.dense.emplace_back(on.registrationId());
        const amf::Value reply = player.result(
            "createUserAccount",
            {username, username + "@example.com", "pw-" + username, amf::Value(std::move(ids))});
        player.uid = amf::readId(reply[0]).value_or(0);
        return player;
    }
    void startsGameAgainst(Player& creator, const std::string& opponent) {
        // Each game gets a later stamp: 1'700'000'001'000 for the first, 1'700'000'002'000 for the
        // second, so two games in one test differ.
        const amf::Value beats = server::testing::beatsOf(1, 1.7e12 + 1000.0 * ++games_);
        creator.result("createNewGame2", server::testing::newGameArguments(creator, opponent, "", beats));
    }

    support::TempFolder folder;
    support::TempFolder keys;
    // A key of its own, so that registrations outlive a restart of the service.
    LiveService service{{"--push-hold", "20", "--push-key", (keys.path() / "push.key").string()}};
    CurlHttpClient http;
    engine::SystemClock clock;
    // Built on `clock`, which therefore has to be declared first.
    engine::TimerQueue timers{clock};
    engine::Stage stage;
    int games_ = 0;
};

TEST_F(DesktopPushLive, ATurnReachesTheOpponentsGameAsARefreshAndAToast) {
    auto ann = device("ann");
    auto bob = device("bob");
    ann->push.init();
    bob->push.init();
    loopUntil([&] { return !ann->registrationId().empty() && !bob->registrationId().empty(); });
    ASSERT_FALSE(bob->registrationId().empty()) << "registered and stored for the account calls";
    Player annPlayer = signUp("ann", *ann);
    signUp("bob", *bob);

    startsGameAgainst(annPlayer, "bob");
    loopUntil([&] { return bob->refreshes > 0; });
    // Keeps polling after the first refresh, so that a second delivery of the same note would be
    // counted before the check.
    loopAWhile();
    EXPECT_EQ(bob->refreshes, 1) << "a note delivered is not delivered again";
    ASSERT_EQ(bob->dialogs.toasts().size(), 1u);
    EXPECT_EQ(bob->dialogs.toasts()[0], "You have a new game!");
    // The player who started the game gets no note about it.
    EXPECT_EQ(ann->refreshes, 0);

    // A second game shows that the client went on polling after its first note.
    startsGameAgainst(annPlayer, "bob");
    loopUntil([&] { return bob->refreshes > 1; });
    loopAWhile();
    EXPECT_EQ(bob->refreshes, 2);
    EXPECT_EQ(bob->dialogs.toasts().size(), 2u);
}

TEST_F(DesktopPushLive, AGameThatWasClosedHearsOnItsNextStartWithoutRegisteringAgain) {
    auto bob = device("bob");
    bob->push.init();
    loopUntil([&] { return !bob->registrationId().empty(); });
    const std::string id = bob->registrationId();
    // This device is never initialised and lives only for this statement, so ann signs up with an
    // empty registration id; only bob is to be notified.
    Player ann = signUp("ann", *device("ann"));
    signUp("bob", *bob);
    bob.reset();  // the game is closed; its last poll is still held and is replaced by the next

    startsGameAgainst(ann, "bob");
    auto again = device("bob");  // the same profile folder
    again->push.init();
    // The game was started while no device of bob's existed, so this refresh can only come from a
    // note kept for him.
    loopUntil([&] { return again->refreshes > 0; });
    EXPECT_EQ(again->refreshes, 1) << "kept by the relay while the game was closed";
    EXPECT_EQ(again->registrationId(), id);
}

// Stands in for the desktop's notifications and keeps only each body; the title and the callback
// for opening are ignored.
class RecordingDesktop final : public notify::DesktopNotifications {
public:
    void show(const std::string& /*title*/, const std::string& body,
              std::function<void()> /*opened*/) override {
        shown.push_back(body);
    }
    std::vector<std::string> shown;
};

TEST_F(DesktopPushLive, AGameInTheBackgroundLeavesItsNotesToTheDesktopNotifierAndTakesThemBackInFront) {
    auto bob = device("bob");
    bob->push.init();
    loopUntil([&] { return !bob->registrationId().empty(); });
    Player ann = signUp("ann", *device("ann"));
    const Player bobPlayer = signUp("bob", *bob);
    // `signUp` talks to the service alone and leaves the device's store as it was, so the uid is
    // stored by hand.
    bob->store.set(profile_keys::uid, bobPlayer.uid);
    // The cast to a reference throws if the helper made another kind of client, which fails the
    // test here.
    auto& game = dynamic_cast<DesktopPushClient&>(*bob->push.client());
    GameLock lock(folder / "bob");
    // The lock tells the notifier, which looks at the same folder, that the game is not in front;
    // `setActive` tells the game's own client. Both are changed together, here and on the way
    // back.
    lock.setFocused(false);
    game.setActive(false);

    RecordingDesktop desktop;
    // The notifier shares `http` with the game, so `inFlight()` counts the polls of both. Its last
    // callback does nothing in this test.
    notify::Notifier notifier({http, desktop, [this] { return notify::signedInProfiles({folder.path()}); },
                               [](const std::filesystem::path& profile) { return GameLock::look(profile); },
                               [](const std::filesystem::path&) {}});
    const auto start = std::chrono::steady_clock::now();
    // One pass drives the game and the notifier side by side; `tick` gets the seconds since
    // `start`.
    const auto both = [&] {
        http.poll();
        timers.update();
        notifier.tick(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    both();  // the notifier's poll goes out beside the game's last one
    ASSERT_EQ(http.inFlight(), 2u);
    // Two polls were open for one registration; the count falls to 1 when the older one is ended.
    testing::loopUntil(both, [&] { return http.inFlight() == 1; });  // and took over from it
    startsGameAgainst(ann, "bob");
    testing::loopUntil(both, [&] { return !desktop.shown.empty(); });
    EXPECT_EQ(desktop.shown, std::vector<std::string>{"You have a new game!"});
    EXPECT_TRUE(bob->dialogs.toasts().empty()) << "never both";

    lock.setFocused(true);
    game.setActive(true);
    startsGameAgainst(ann, "bob");
    // The notifier keeps ticking here, so a second desktop note would have its chance to appear.
    testing::loopUntil(both, [&] { return !bob->dialogs.toasts().empty(); });
    EXPECT_EQ(bob->dialogs.toasts().size(), 1u);
    EXPECT_EQ(desktop.shown.size(), 1u) << "the game in front shows its own toast";
}

TEST_F(DesktopPushLive, ALostRelayIsRetriedWithoutBlockingTheLoopAndHeardAgainOnceItIsBack) {
    auto bob = device("bob");
    bob->push.init();
    loopUntil([&] { return !bob->registrationId().empty(); });
    Player ann = signUp("ann", *device("ann"));
    signUp("bob", *bob);
    ASSERT_EQ(service.stop(), 0);
    const auto start = std::chrono::steady_clock::now();
    // All 100 passes together have to stay under 5 seconds; a pass that waited for a connection to
    // time out would soon use that up.
    for (int i = 0; i < 100; ++i) {
        http.poll();
        timers.update();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
        << "nothing waits on the relay";
    loopAWhile();  // polls fail while it is away
    EXPECT_EQ(bob->refreshes, 0);

    // The same port keeps the relay address that bob's client was built with valid; ann's player
    // is pointed at the service again by `moveTo`.
    service.startOnItsPort();
    ann.moveTo(service.baseUrl());
    startsGameAgainst(ann, "bob");
    loopUntil([&] { return bob->refreshes > 0; });
    EXPECT_EQ(bob->refreshes, 1) << "the client polled again and heard the turn";
}

}  // namespace
}  // namespace veltrino::app
