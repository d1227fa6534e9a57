#include "engine/platform/AppActivation.h"
#include "engine/screens/Screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace veltrino::engine {
namespace {

// Listens the two ways a screen may: a connection it owns, and a listener bound through its lifetime.
class ListeningScreen final : public Screen {
public:
    ListeningScreen(AppActivation& activation, int& owned, int& bound)
        : connection_(activation.activated().connect([&owned] { ++owned; })) {
        bound_ = activation.activated().connect(bind([&bound] { ++bound; }));
    }

private:
    ScopedConnection connection_;
    Connection bound_;  // left connected on purpose: the lifetime token alone must keep it quiet
};

TEST(AppActivation, OnlyChangesAreAnnounced) {
    AppActivation activation;
    int activated = 0;
    int deactivated = 0;
    const ScopedConnection on = activation.activated().connect([&] { ++activated; });
    const ScopedConnection off = activation.deactivated().connect([&] { ++deactivated; });

    activation.setActive(true);  // it starts active
    EXPECT_EQ(activated, 0);
    activation.setActive(false);
    activation.setActive(false);
    EXPECT_FALSE(activation.isActive());
    EXPECT_EQ(deactivated, 1);
    activation.setActive(true);
    EXPECT_EQ(activated, 1);
}

TEST(AppActivation, ReachesALiveScreenAndNeverAReleasedOne) {
    AppActivation activation;
    int owned = 0;
    int bound = 0;
    auto screen = std::make_shared<ListeningScreen>(activation, owned, bound);
    activation.setActive(false);
    activation.setActive(true);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(bound, 1);

    screen.reset();
    activation.setActive(false);
    activation.setActive(true);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(bound, 1);
}

}  // namespace
}  // namespace veltrino::engine
