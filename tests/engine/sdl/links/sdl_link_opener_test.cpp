/*
 * Checks that addresses and shared text reach the system's opener exactly, without opening
 * anything. A small shell script named xdg-open is put first on PATH and writes its argument count
 * and arguments to a file. Each test calls the link opener, then waits for that file and compares
 * its text. PATH and the variable naming the file are changed for the process, so TearDown puts
 * them back.
 */
#include "engine/sdl/SdlLinkOpener.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace veltrino::sdl {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file that cannot be opened gives an empty string, so a wait that ran out shows as a failed
// comparison.
std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The system's opener replaced by a script on PATH that writes down its arguments.
class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The script writes to a .part file and renames it at the end, so once the final name
        // exists its content is complete.
        const fs::path script =
            dir_.write("xdg-open",
                       "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$VELTRINO_TEST_OPENED.part\"\n"
                       "mv \"$VELTRINO_TEST_OPENED.part\" \"$VELTRINO_TEST_OPENED\"\n");
        // The file must be executable, or the search along PATH would pass over it.
        fs::permissions(script, fs::perms::owner_all);
        // Copied into a string, because the pointer from getenv may not survive the setenv below.
        oldPath_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        ::setenv("PATH", (dir_.path().string() + ":" + oldPath_).c_str(), 1);
        ::setenv("VELTRINO_TEST_OPENED", (dir_ / "opened").c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("VELTRINO_TEST_OPENED");
    }
    // The opener runs detached from the game; waits for what it wrote, with a generous bound.
    [[nodiscard]] std::string opened() const {
        const fs::path file = dir_ / "opened";
        // At most 500 waits of 10 ms, about five seconds; a quick opener costs only a wait or two.
        for (int i = 0; i < 500 && !fs::exists(file); ++i) SDL_Delay(10);
        return contents(file);
    }

    support::TempFolder dir_;
    support::TraceCapture trace_;
    std::string oldPath_;
    SdlLinkOpener links;
};

TEST_F(LinkOpenerTest, TheAddressReachesTheOpenerAsOneArgumentUntouched) {
    // Full of characters a shell would split on, expand or run. The leading 1 in the result proves
    // that the blank did not split the address.
    const std::string url = "https://veltrino.example/a b?q=$(touch pwned)&x=`id`;'\"";
    EXPECT_TRUE(links.openUrl(url));
    EXPECT_EQ(opened(), "1|" + url + "|");
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(LinkOpenerTest, AShareOpensAMail) {
    EXPECT_TRUE(links.shareText("Play with me!", "Hey & go", "Send Veltrino to friend"));
    // Blank, exclamation mark and ampersand are percent-encoded. A bare & in the text would
    // otherwise start a new field of the mailto address.
    EXPECT_EQ(opened(), "1|mailto:?subject=Play%20with%20me%21&body=Hey%20%26%20go|");
}

TEST_F(LinkOpenerTest, AnAddressWithoutASchemeNeverReachesTheSystem) {
    // Without the check for a scheme, the opener would take this as an option.
    EXPECT_FALSE(links.openUrl("--help"));
    ASSERT_EQ(trace_.lines().size(), 1u);
    EXPECT_THAT(trace_.lines()[0], HasSubstr("no scheme"));
    EXPECT_TRUE(links.openUrl("https://veltrino.example/"));
    EXPECT_EQ(opened(), "1|https://veltrino.example/|") << "the refused one came first and left nothing";
}

}  // namespace
}  // namespace veltrino::sdl
