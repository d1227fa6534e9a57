/*
 * Checks that advancing a manual clock moves its monotonic and wall times by the same amount.
 */
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

namespace veltrino::engine {
namespace {

TEST(ManualClock, MovesOnlyWhenAdvancedAndKeepsWallAndMonotonicInStep) {
    ManualClock clock(1'000'000, 60);
    EXPECT_DOUBLE_EQ(clock.nowSeconds(), 0.0);
    clock.advance(25.0);
    EXPECT_DOUBLE_EQ(clock.nowSeconds(), 25.0);
    EXPECT_EQ(clock.wallMillis(), 1'025'000);
    // Sets the wall time back; later advances count on from the new value.
    clock.setWallMillis(5'000);
    EXPECT_EQ(clock.wallMillis(), 5'000);
    clock.advance(0.001);
    EXPECT_EQ(clock.wallMillis(), 5'001);
    EXPECT_EQ(clock.utcOffsetMinutes(0), 60);
}

}  // namespace
}  // namespace veltrino::engine
