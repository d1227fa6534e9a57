/*
 * Calls the link opener with a shell script named xdg-open standing first on PATH, and compares
 * the arguments the script wrote down. The fixture sets up the script, PATH, the output variable
 * and a trace sink before each test and puts the environment and sink back afterwards. A test
 * calls links and then opened(), which waits for the script's file, while traced_ keeps the lines
 * logged on a refusal.
 */
#include "engine/core/Trace.h"
#include "engine/sdl/SdlLinkOpener.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace veltrino::sdl {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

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
        // Process id and test name together keep tests that run at the same time out of each
        // other's folder.
        dir_ = fs::temp_directory_path() / ("veltrino_links_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        writeOpener();
        // Copied into a string, because the pointer from getenv may no longer hold once setenv
        // changes the variable.
        oldPath_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
        ::setenv("VELTRINO_TEST_OPENED", (dir_ / "opened").c_str(), 1);
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture goes away.
        previousSink_ = engine::setTraceSink([this](std::string_view line) { traced_.emplace_back(line); });
    }
    void TearDown() override {
        engine::setTraceSink(previousSink_);
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("VELTRINO_TEST_OPENED");
        fs::remove_all(dir_);
    }
    void writeOpener() {
        const fs::path script = dir_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$VELTRINO_TEST_OPENED.part\"\n"
                              << "mv \"$VELTRINO_TEST_OPENED.part\" \"$VELTRINO_TEST_OPENED\"\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    // The opener runs detached from the game; waits for what it wrote, with a generous bound.
    [[nodiscard]] std::string opened() const {
        const fs::path file = dir_ / "opened";
        // At most 500 waits of 10 ms, about five seconds. If the file never comes, contents()
        // gives an empty string and the comparison fails.
        for (int i = 0; i < 500 && !fs::exists(file); ++i) SDL_Delay(10);
        return contents(file);
    }

    fs::path dir_;
    std::string oldPath_;
    engine::TraceSink previousSink_;
    std::vector<std::string> traced_;
    SdlLinkOpener links;
};

TEST_F(LinkOpenerTest, TheAddressReachesTheOpenerAsOneArgumentUntouched) {
    // Space, ampersand, quotes and command substitutions are characters a shell would act on.
    const std::string url = "https://veltrino.example/a b?q=$(touch pwned)&x=`id`;'\"";
    EXPECT_TRUE(links.openUrl(url));
    EXPECT_EQ(opened(), "1|" + url + "|");
    // A shell on the way would have run "touch pwned" and left this file.
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(LinkOpenerTest, AShareOpensAMail) {
    EXPECT_TRUE(links.shareText("Play with me!", "Hey & go", "Send Veltrino to friend"));
    // The ampersand in the body must become %26, or it would end the body and begin another mail
    // field.
    EXPECT_EQ(opened(), "1|mailto:?subject=Play%20with%20me%21&body=Hey%20%26%20go|");
}

TEST_F(LinkOpenerTest, AnAddressWithoutASchemeNeverReachesTheSystem) {
    // An opener given this text would take it for an option, not an address.
    EXPECT_FALSE(links.openUrl("--help"));
    ASSERT_EQ(traced_.size(), 1u);
    EXPECT_THAT(traced_[0], HasSubstr("no scheme"));
    EXPECT_TRUE(links.openUrl("https://veltrino.example/"));
    EXPECT_EQ(opened(), "1|https://veltrino.example/|") << "the refused one came first and left nothing";
}

}  // namespace
}  // namespace veltrino::sdl
