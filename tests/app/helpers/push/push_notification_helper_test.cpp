/*
 * Drives PushNotificationHelper with a fake push client and a profile store in a temporary folder.
 * Each test calls wire() and then init(), after which `made` points at the client the factory
 * built. The test then plays the platform by calling registered, error or message on that client,
 * and looks at what reached the store, the refresh function or the remote-notification event.
 */
#include <gtest/gtest.h>

#include "app/helpers/push/PushNotificationHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/fakes/FakePushClient.h"

namespace veltrino::app {
namespace {

class PushNotificationHelperTest : public ::testing::Test {
protected:
    // An empty storedId stands for a device with no registration yet. It is captured by copy so
    // that the factory stays valid after wire() has returned.
    void wire(const std::string& platform, const std::string& storedId = {}) {
        helper.useServices(
            [this, storedId](const std::string& senderId) {
                auto client = std::make_unique<support::FakePushClient>(senderId, storedId);
                // Ownership goes to the helper with the return, so this is a borrowed pointer:
                // null until the factory runs, and usable only while the helper keeps the client.
                made = client.get();
                ++clientsMade;
                return client;
            },
            store, engine::Platform{platform}, "100000000001");
    }

    support::TempFolder folder;
    ProfileStore store{folder.path()};
    PushNotificationHelper helper;
    support::FakePushClient* made = nullptr;
    int clientsMade = 0;
};

TEST_F(PushNotificationHelperTest, InitRegistersOnceAndStoresTheIdForTheAccountCalls) {
    wire("Linux Android");
    helper.init();
    helper.init();
    ASSERT_EQ(clientsMade, 1) << "a second init does nothing";
    EXPECT_EQ(made->senderId(), "100000000001");
    EXPECT_TRUE(made->vibration());
    EXPECT_TRUE(made->showWhileRunning());
    EXPECT_TRUE(made->prepared());
    EXPECT_EQ(made->resources().sounds,
              (std::vector<std::string>{"gcm/sound01.mp3", "gcm/sound02.mp3", "gcm/sound03.mp3"}));
    EXPECT_EQ(made->resources().icons.back(), "gcm/icon03.png");
    ASSERT_EQ(made->resources().countIcons.size(), 10u);
    EXPECT_EQ(made->resources().countIcons.front(), "gcm/0.png");
    EXPECT_EQ(made->resources().countIcons.back(), "gcm/9.png");
    EXPECT_EQ(made->registrations(), 1);
    EXPECT_FALSE(store.isSet(profile_keys::androidPushNotifyIds)) << "nothing until the platform answers";

    // A recoverable error stores nothing and does not end the registration: the same client can
    // still deliver an id, which is saved as a one-element array.
    made->error(PushError::Recoverable);
    EXPECT_FALSE(store.isSet(profile_keys::androidPushNotifyIds));
    made->registered("reg-1");
    EXPECT_EQ(store.get(profile_keys::androidPushNotifyIds),
              ProfileValue(ProfileValue::Array{ProfileValue("reg-1")}));
    // A second store opened on the same folder reads what is on disk, so equality here shows the
    // id was written without the test asking for a save.
    EXPECT_EQ(ProfileStore(folder.path()).get(profile_keys::androidPushNotifyIds),
              store.get(profile_keys::androidPushNotifyIds))
        << "saved at once";
}

TEST_F(PushNotificationHelperTest, AKnownIdIsNotRegisteredOrStoredAnew) {
    // The stored id differs from the client's on purpose, so an overwrite would show.
    store.set(profile_keys::androidPushNotifyIds,
              ProfileValue(ProfileValue::Array{ProfileValue("from-last-time")}));
    wire("Linux Android", "current-id");
    helper.init();
    EXPECT_EQ(made->registrations(), 0);
    EXPECT_EQ(store.get(profile_keys::androidPushNotifyIds),
              ProfileValue(ProfileValue::Array{ProfileValue("from-last-time")}));
}

TEST_F(PushNotificationHelperTest, ANotificationRefreshesOnlyWhileARefreshIsSet) {
    wire("Linux Android");
    helper.init();
    made->message();  // no games list showing: nothing happens
    int refreshes = 0;
    helper.handleRefreshFunction = [&refreshes] { ++refreshes; };
    made->message();
    EXPECT_EQ(refreshes, 1);
    helper.handleRefreshFunction = nullptr;
    made->message();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(PushNotificationHelperTest, OnIosTheRelayBringsRemoteNotificationsUnderAnIosPushId) {
    wire("iOS 17");
    helper.init();
    ASSERT_EQ(clientsMade, 1);
    made->registered("reg-ios");
    EXPECT_EQ(store.get(profile_keys::iOSPushNotifyIds),
              ProfileValue(ProfileValue::Array{ProfileValue("reg-ios")}));
    EXPECT_FALSE(store.isSet(profile_keys::androidPushNotifyIds));

    int refreshes = 0, remote = 0;
    helper.handleRefreshFunction = [&refreshes] { ++refreshes; };
    // The connection is held in a named variable so that it lasts past message().
    const engine::ScopedConnection listening = helper.remoteNotification.connect([&remote] { ++remote; });
    made->message();
    EXPECT_EQ(remote, 1) << "the remote-notification event";
    EXPECT_EQ(refreshes, 0) << "the Android refresh is not how iOS hears";
}

}  // namespace
}  // namespace veltrino::app
