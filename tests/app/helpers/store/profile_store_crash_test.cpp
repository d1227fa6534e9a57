#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "app/helpers/store/ProfileStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace veltrino::app {
namespace {

// Each write stores a counter and a payload derived from it, large enough that a kill often lands
// in the middle of writing the file. A torn record would show as a payload that does not match.
ProfileValue::Record stateFor(std::int64_t n) {
    return {{"n", n},
            {"payload",
             std::string(64 * 1024 + static_cast<std::size_t>(n % 97), static_cast<char>('a' + n % 26))}};
}

[[noreturn]] void writeForever(const std::filesystem::path& folder) {
    const support::TraceCapture quiet;
    ProfileStore store(folder);
    const ProfileValue& stored = store.get("state");
    const auto* last = stored.as<ProfileValue::Record>();
    std::int64_t n = last ? *last->at("n").as<std::int64_t>() : 0;
    for (;;) store.set("state", stateFor(++n));
}

TEST(ProfileStoreCrash, KilledWriterAlwaysLeavesACompleteRecord) {
    support::TempFolder folder;
    const auto file = folder.path() / "veltrinoData";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfterMicros(0, 20'000);
    std::int64_t lastSeen = 0;

    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForever(folder.path());

        // Let the writer get going (its first record exists), then kill it at an arbitrary moment.
        int status = 0;
        while (!std::filesystem::exists(file)) {
            ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the writer died on its own";
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const support::TraceCapture trace;
        const ProfileStore reader(folder.path());
        EXPECT_TRUE(trace.lines().empty())
            << "the record was damaged: " << (trace.lines().empty() ? "" : trace.lines().front());
        const ProfileValue& stored = reader.get("state");
        const auto* state = stored.as<ProfileValue::Record>();
        ASSERT_NE(state, nullptr);
        const std::int64_t n = *state->at("n").as<std::int64_t>();
        EXPECT_EQ(*state, stateFor(n));
        EXPECT_GE(n, lastSeen) << "an older record came back";
        lastSeen = n;
    }
}

}  // namespace
}  // namespace veltrino::app
