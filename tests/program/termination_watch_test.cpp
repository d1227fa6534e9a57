#include "program/TerminationWatch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>

namespace veltrino::program {
namespace {

using namespace std::chrono_literals;

// What a watch did, handed over from its thread.
struct Heard {
    std::promise<void> asked;
    std::promise<int> forced;
};

TEST(TerminationWatch, AsksTheLoopToQuitAndEndsAProcessTooBusyToWithinTheGrace) {
    Heard heard;
    {
        const TerminationWatch watch([&] { heard.asked.set_value(); }, 50ms,
                                     [&](int signal) { heard.forced.set_value(signal); });
        std::raise(SIGTERM);
        // The loop stays busy: never ends the watch while the grace runs.
        ASSERT_EQ(heard.asked.get_future().wait_for(10s), std::future_status::ready);
        auto forced = heard.forced.get_future();
        ASSERT_EQ(forced.wait_for(10s), std::future_status::ready);
        EXPECT_EQ(forced.get(), SIGTERM);
    }

    Heard quick;
    auto forced = quick.forced.get_future();
    {
        const TerminationWatch watch([&] { quick.asked.set_value(); }, 60s,
                                     [&](int signal) { quick.forced.set_value(signal); });
        std::raise(SIGINT);
        ASSERT_EQ(quick.asked.get_future().wait_for(10s), std::future_status::ready);
    }  // the loop ended in time
    EXPECT_EQ(forced.wait_for(0s), std::future_status::timeout) << "no forced exit";

    {
        const TerminationWatch watch([] { FAIL() << "no signal came"; });
    }
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the handler before the watch is back";
}

}  // namespace
}  // namespace veltrino::program
