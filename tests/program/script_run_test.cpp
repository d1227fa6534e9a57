// `veltrino --offscreen --script FILE` as a player's machine or CI runs it.
#include "engine/sdl/PixelImage.h"
#include "tests/support/Launch.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrino {
namespace {

using ::testing::HasSubstr;

// Runs the built program as a child process on a short script and judges it from outside: by its
// exit code, by what it wrote to stderr and by the picture it saved. Each test works in a
// temporary folder of its own, which holds the script, the profile, the captured stderr and any
// screenshot. A refused line or a missed time limit must end the run with a non-zero code and a
// message that names the script line.
struct Finished {
    int exitCode = -1;
    std::string errors;
};

// Runs the program with its own profile folder and the dummy sound driver; what it wrote to stderr
// comes back.
Finished runVeltrino(const support::TempFolder& folder, const std::string& script) {
    const std::string scriptFile = folder.write("play.txt", script).string();
    const std::string errorFile = (folder / "stderr.txt").string();
    // Close-on-exec keeps this descriptor from staying open in the child by accident; the child
    // gets its stderr through `errors` below.
    const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err < 0) throw std::runtime_error("cannot write " + errorFile);
    const pid_t child = support::launch(
        {.binary = VELTRINO_BINARY,
         .arguments = {"--offscreen", "--profile-dir", (folder / "profile").string(), "--script", scriptFile},
         .environment = {{"SDL_AUDIODRIVER", "dummy"}},
         .workingFolder = folder.path(),
         .errors = err});
    ::close(err);
    // The file is read only after the child has ended, so it holds everything the child wrote.
    const int exitCode = support::waitFor(child);
    std::ifstream in(errorFile);
    return {exitCode, {std::istreambuf_iterator<char>(in), {}}};
}

TEST(ScriptRun, WaitsForTheFirstScreenAndSavesWhatItShows) {
    const support::TempFolder folder;
    const Finished run = runVeltrino(folder,
                                     "# the first screen, then a picture of it\n"
                                     "waitscreen InitScreen 60\n"
                                     "wait 2\n"
                                     "screenshot shot.png\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const sdl::PixelImage shot = sdl::loadPng(folder / "shot.png");
    ASSERT_EQ(shot.width, 760) << "the design box at one pixel per unit";
    ASSERT_EQ(shot.height, 1180);
    EXPECT_LE(std::abs(shot.at(10, 10)[0] - 0xEF), 2) << "the plain background";
    // Samples (380, 983): 1180 * 5 / 6 is 983 in whole pixels.
    EXPECT_LE(std::abs(shot.at(shot.width / 2, shot.height * 5 / 6)[0] - 0xEF), 2)
        << "the loading bar is gone";
    int inked = 0;
    // Counts the dark pixels on row 250 from x = 190 to 569, the middle half; an empty background
    // would give 0.
    for (int x = shot.width / 4; x < shot.width * 3 / 4; ++x) inked += shot.at(x, 250)[0] < 0x90 ? 1 : 0;
    EXPECT_GT(inked, 20) << "the welcome page's risen logo";
}

TEST(ScriptRun, AMalformedLineStopsTheRunNamingIt) {
    const support::TempFolder folder;
    const Finished run =
        runVeltrino(folder, "waitscreen InitScreen 60\n\ntap 360 here\nscreenshot shot.png\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.errors, HasSubstr("play.txt: line 3: point is not a number: \"here\""));
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));
}

TEST(ScriptRun, AScreenThatNeverComesFailsAtItsTimeLimit) {
    const support::TempFolder folder;
    const Finished run = runVeltrino(folder, "waitscreen GameBoard 0.5\nquit\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.errors, HasSubstr("line 1: GameBoard was not shown within 0.5 s"));
}

}  // namespace
}  // namespace veltrino
