/*
 * Checks how the program's settings are put together and how its asset folder is found. Command
 * lines are passed as string lists to parseCommandLine, which gives back either settings or an
 * exit code, and the settings files they name are written into a temporary folder first. The asset
 * folder tests create and remove real directories, so each result depends on the steps before it.
 */
#include "app/core/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempFolder.h"

namespace veltrino::app {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& text) { return dir_.write(name, text); }

    support::TempFolder dir_;
};

// Three parses, each adding a layer: built-in defaults, then a file, then options that win over
// the file.
TEST_F(SettingsTest, DefaultsThenTheFileThenTheCommandLine) {
    const CommandLine defaults = parseCommandLine({"veltrino"});
    ASSERT_TRUE(defaults.settings);
    EXPECT_EQ(defaults.settings->gateway, "http://127.0.0.1:8080/serverService/gateway.php/");
    EXPECT_FALSE(defaults.settings->offscreen);
    EXPECT_TRUE(defaults.settings->screenshotFile.empty());

    const fs::path file =
        write("s.json", R"({"gateway": "http://file/", "profileDir": "/p/file", "facebookAppId": "x"})");
    const CommandLine fromFile = parseCommandLine({"veltrino", "--settings", file.string()});
    ASSERT_TRUE(fromFile.settings);
    EXPECT_EQ(fromFile.settings->gateway, "http://file/");
    EXPECT_EQ(fromFile.settings->profileDir, "/p/file");

    // --gateway stands before --settings here and still wins, so precedence does not depend on the
    // order of the arguments. profileDir is not given as an option and keeps the file's value.
    const CommandLine overridden =
        parseCommandLine({"veltrino", "--gateway", "http://cli/", "--settings", file.string(), "--offscreen",
                          "--screenshot", "shot.png", "--screenshot-at", "1.5", "--assets", "/a"});
    ASSERT_TRUE(overridden.settings);
    EXPECT_EQ(overridden.settings->gateway, "http://cli/");
    EXPECT_EQ(overridden.settings->profileDir, "/p/file");
    EXPECT_TRUE(overridden.settings->offscreen);
    EXPECT_EQ(overridden.settings->screenshotFile, "shot.png");
    EXPECT_DOUBLE_EQ(overridden.settings->screenshotAt, 1.5);
    EXPECT_EQ(overridden.settings->assetsDir, "/a");
}

TEST_F(SettingsTest, BadInputEndsWithAnExitCodeInsteadOfRunning) {
    // The files are written while this list is built, so they exist before the first parse;
    // missing.json is deliberately never written. The others are cut-off JSON, an array where an
    // object is needed, and a number where gateway needs text.
    const std::vector<std::vector<std::string>> bad{
        {"veltrino", "--no-such-option"},
        {"veltrino", "--screenshot-at", "-1"},
        {"veltrino", "--settings", (dir_ / "missing.json").string()},
        {"veltrino", "--settings", write("broken.json", "{\"gateway\": ").string()},
        {"veltrino", "--settings", write("array.json", "[1, 2]").string()},
        {"veltrino", "--settings", write("number.json", R"({"gateway": 8080})").string()},
    };
    for (const auto& arguments : bad) {
        const CommandLine result = parseCommandLine(arguments);
        EXPECT_FALSE(result.settings) << arguments[1];
        EXPECT_NE(result.exitCode, 0) << arguments[1];
    }
    // Help also yields no settings, but ends with 0, so callers must look at the exit code to tell
    // it from an error.
    const CommandLine help = parseCommandLine({"veltrino", "--help"});
    EXPECT_FALSE(help.settings);
    EXPECT_EQ(help.exitCode, 0);
}

TEST_F(SettingsTest, TheAssetFolderIsTheChosenOneThenBesideTheBinaryThenTheBuildTree) {
    const fs::path beside = dir_ / "bin";
    const fs::path buildTree = dir_ / "build" / "assets";
    fs::create_directories(buildTree / "textures");
    // Only the build tree exists so far, so the search falls through to it.
    EXPECT_EQ(findAssetFolder({}, beside, buildTree), buildTree);
    fs::create_directories(beside / "assets" / "textures");
    EXPECT_EQ(findAssetFolder({}, beside, buildTree), beside / "assets");
    // A chosen folder wins even though the one beside the binary now exists.
    EXPECT_EQ(findAssetFolder(buildTree, beside, buildTree), buildTree);
    // A wrong choice is an error and does not fall back, though both other folders are there.
    EXPECT_THROW(findAssetFolder(dir_ / "nothing", beside, buildTree), std::runtime_error);
    fs::remove_all(beside);
    fs::remove_all(buildTree);
    // Caught by hand to read the message, which must name the option that helps.
    try {
        findAssetFolder({}, beside, buildTree);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("--assets"));
    }
}

}  // namespace
}  // namespace veltrino::app
