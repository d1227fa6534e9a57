/*
 * Checks whom BackKeyDispatcher asks about a back key, in which order, and when it stops asking.
 * Listeners note their names in a vector and return whether they swallow the key; the first true
 * ends the round and becomes the result. onKey filters by key code and dispatch asks directly.
 */
#include "engine/input/BackKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrino::engine {
namespace {

TEST(BackKey, DialogsFirstNewestFirstAndTheFirstSwallowStops) {
    BackKeyDispatcher keys;
    std::vector<std::string> asked;
    bool dialogSwallows = true;
    // The returned Connection is ignored, and the listener still has to stay registered.
    keys.listen(BackKeyTier::Screen, [&] {
        asked.emplace_back("screen");
        return true;
    });
    keys.listen(BackKeyTier::Dialog, [&] {
        asked.emplace_back("old dialog");
        return false;
    });
    keys.listen(BackKeyTier::Dialog, [&] {
        asked.emplace_back("new dialog");
        return dialogSwallows;
    });

    EXPECT_TRUE(keys.onKey(kBackKeyCode));
    EXPECT_EQ(asked, (std::vector<std::string>{"new dialog"}));

    asked.clear();
    dialogSwallows = false;
    EXPECT_TRUE(keys.dispatch());
    EXPECT_EQ(asked, (std::vector<std::string>{"new dialog", "old dialog", "screen"}));

    asked.clear();
    // A different key code asks nobody and reports the key as unhandled.
    EXPECT_FALSE(keys.onKey(27));
    EXPECT_TRUE(asked.empty());
}

TEST(BackKey, UnswallowedKeyIsLeftToThePlatform) {
    BackKeyDispatcher keys;
    EXPECT_FALSE(keys.onKey(kBackKeyCode));
    Connection screen = keys.listen(BackKeyTier::Screen, [] { return false; });
    EXPECT_FALSE(keys.onKey(kBackKeyCode));
}

TEST(BackKey, ListenersMayComeAndGoWhileItIsDispatched) {
    BackKeyDispatcher keys;
    std::vector<std::string> asked;
    // Declared ahead of the listeners because the dialog's lambda captures its own connection by
    // reference and uses it while running.
    Connection dialog, screen;
    // A dialog that closes on back: it disconnects itself and lets the key through this once.
    dialog = keys.listen(BackKeyTier::Dialog, [&] {
        asked.emplace_back("dialog");
        dialog.disconnect();
        // A listener added during a round must wait for the next one. The first dispatch therefore
        // goes on to the screen, and the second stops at "opened".
        keys.listen(BackKeyTier::Dialog, [&] {
            asked.emplace_back("opened");
            return true;
        });
        return false;
    });
    // Registered after the dialog but asked after it too, so the tier outranks age.
    screen = keys.listen(BackKeyTier::Screen, [&] {
        asked.emplace_back("screen");
        return true;
    });
    EXPECT_TRUE(keys.dispatch());
    EXPECT_TRUE(keys.dispatch());
    EXPECT_EQ(asked, (std::vector<std::string>{"dialog", "screen", "opened"}));
}

}  // namespace
}  // namespace veltrino::engine
