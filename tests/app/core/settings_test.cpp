/*
 * Checks how the settings come about: built-in defaults, then a JSON file, then command line
 * options, each layer overriding the one before. parseCommandLine returns either settings to run
 * with or none and an exit code, so a caller looks at the settings first. The tests also cover the
 * page addresses that follow the graph base, the outside services' strings by key and option, the
 * way secrets are kept out of text, the choice of platform and the search for the asset folder.
 */
#include "app/core/Settings.h"
#include "engine/core/Trace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace veltrino::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and
// names such as s.json can be used again.
class SettingsTest : public ::testing::Test {
protected:
    // Returns the path of the written file, ready to be passed on as the value of --settings.
    fs::path write(const std::string& name, const std::string& text) { return dir_.write(name, text); }

    support::TempFolder dir_;
};

TEST_F(SettingsTest, DefaultsThenTheFileThenTheCommandLine) {
    // The first element is the program name, as in argv, and not an option.
    const CommandLine defaults = parseCommandLine({"veltrino"});
    ASSERT_TRUE(defaults.settings);
    EXPECT_EQ(defaults.settings->gateway, "http://127.0.0.1:8080/serverService/gateway.php/");
    EXPECT_FALSE(defaults.settings->offscreen);
    EXPECT_TRUE(defaults.settings->windowSide.empty());
    EXPECT_TRUE(defaults.settings->screenshotFile.empty());

    const fs::path file =
        write("s.json", R"({"gateway": "http://file/", "profileDir": "/p/file", "facebookAppId": "x"})");
    const CommandLine fromFile = parseCommandLine({"veltrino", "--settings", file.string()});
    ASSERT_TRUE(fromFile.settings);
    EXPECT_EQ(fromFile.settings->gateway, "http://file/");
    EXPECT_EQ(fromFile.settings->profileDir, "/p/file");

    // --gateway stands before --settings and still wins, so the precedence does not depend on the
    // order of the arguments. No option here sets the profile folder, so the file's value stays.
    const CommandLine overridden = parseCommandLine(
        {"veltrino", "--gateway", "http://cli/", "--settings", file.string(), "--offscreen", "--screenshot",
         "shot.png", "--screenshot-at", "1.5", "--assets", "/a", "--window-side", "right"});
    ASSERT_TRUE(overridden.settings);
    EXPECT_EQ(overridden.settings->gateway, "http://cli/");
    EXPECT_EQ(overridden.settings->profileDir, "/p/file");
    EXPECT_TRUE(overridden.settings->offscreen);
    EXPECT_EQ(overridden.settings->screenshotFile, "shot.png");
    EXPECT_DOUBLE_EQ(overridden.settings->screenshotAt, 1.5);
    EXPECT_EQ(overridden.settings->assetsDir, "/a");
    EXPECT_EQ(overridden.settings->windowSide, "right");
}

TEST_F(SettingsTest, TheLinkPagesOpenOnTheGraphServiceUnlessTheFileSetsThem) {
    const CommandLine defaults = parseCommandLine({"veltrino"});
    ASSERT_TRUE(defaults.settings);
    // These defaults are the graph base followed by "pages/" and a name. The last two share one
    // page, more-games.
    const PageAddresses& pages = defaults.settings->pages;
    EXPECT_EQ(pages.facebookPage, "http://127.0.0.1:8090/pages/facebook");
    EXPECT_EQ(pages.twitterPage, "http://127.0.0.1:8090/pages/twitter");
    EXPECT_EQ(pages.appStorePage, "http://127.0.0.1:8090/pages/app-store");
    EXPECT_EQ(pages.googlePlayPage, "http://127.0.0.1:8090/pages/google-play");
    EXPECT_EQ(pages.googlePlaySearch, "http://127.0.0.1:8090/pages/more-games");
    EXPECT_EQ(pages.makerAppStorePage, "http://127.0.0.1:8090/pages/more-games");

    const fs::path file = write("s.json", R"({"twitterPage": "https://short.test/veltrino"})");
    // Moving the base moves each page that was not set by itself: facebookPage follows to port
    // 9999, while twitterPage keeps the address from the file.
    const CommandLine moved =
        parseCommandLine({"veltrino", "--settings", file.string(), "--graph-base", "http://127.0.0.1:9999/"});
    ASSERT_TRUE(moved.settings);
    EXPECT_EQ(moved.settings->pages.facebookPage, "http://127.0.0.1:9999/pages/facebook");
    EXPECT_EQ(moved.settings->pages.twitterPage, "https://short.test/veltrino");
}

TEST_F(SettingsTest, BadInputEndsWithAnExitCodeInsteadOfRunning) {
    // The files are written while this list is being built, so they exist before the first parse.
    // The rows cover unknown options, values out of range, a missing file, broken JSON, JSON that
    // is not an object and values of the wrong type. In a file the seed has to be a number, so the
    // text "42" is refused there.
    const std::vector<std::vector<std::string>> bad{
        {"veltrino", "--no-such-option"},
        {"veltrino", "--screenshot-at", "-1"},
        {"veltrino", "--settings", (dir_ / "missing.json").string()},
        {"veltrino", "--settings", write("broken.json", "{\"gateway\": ").string()},
        {"veltrino", "--settings", write("array.json", "[1, 2]").string()},
        {"veltrino", "--settings", write("number.json", R"({"gateway": 8080})").string()},
        {"veltrino", "--platform", "windows"},
        {"veltrino", "--seed", "-3"},
        {"veltrino", "--seed", "many"},
        {"veltrino", "--window-side", "middle"},
        {"veltrino", "--settings", write("platform.json", R"({"platform": "windows"})").string()},
        {"veltrino", "--settings", write("seed.json", R"({"seed": -1})").string()},
        {"veltrino", "--settings", write("seedtext.json", R"({"seed": "42"})").string()},
    };
    for (const auto& arguments : bad) {
        const CommandLine result = parseCommandLine(arguments);
        EXPECT_FALSE(result.settings) << arguments[1];
        EXPECT_NE(result.exitCode, 0) << arguments[1];
    }
    // Help also returns no settings, but with exit code 0. Missing settings alone therefore do not
    // mean an error; the exit code tells the two apart.
    const CommandLine help = parseCommandLine({"veltrino", "--help"});
    EXPECT_FALSE(help.settings);
    EXPECT_EQ(help.exitCode, 0);
}

// Every address and identifier of an outside service, by its key in the file and its option.
struct Outside {
    // The key in the JSON file; it also serves as part of the test values, which makes each of
    // them unique.
    const char* key;
    const char* option;
    // Picks the field that the key and the option must both end up in.
    std::function<const std::string&(const Settings&)> field;
};
// A new outside string needs a row here to be covered by the test below. The lambdas spell out
// their reference return type because they would otherwise return a copy, and the reference handed
// out by std::function would dangle.
const std::vector<Outside> kOutside{
    {"gateway", "--gateway", [](const Settings& s) -> const std::string& { return s.gateway; }},
    {"facebookAppId", "--facebook-app-id",
     [](const Settings& s) -> const std::string& { return s.facebookAppId; }},
    {"graphBase", "--graph-base", [](const Settings& s) -> const std::string& { return s.graphBase; }},
    {"pushSenderId", "--push-sender-id",
     [](const Settings& s) -> const std::string& { return s.pushSenderId; }},
    {"adNetworkBase", "--ad-network-base",
     [](const Settings& s) -> const std::string& { return s.adNetworkBase; }},
    {"virtualCurrencyAppIdAndroid", "--virtual-currency-app-id-android",
     [](const Settings& s) -> const std::string& { return s.androidCurrency.appId; }},
    {"virtualCurrencySecretKeyAndroid", "--virtual-currency-secret-key-android",
     [](const Settings& s) -> const std::string& { return s.androidCurrency.secretKey; }},
    {"virtualCurrencyAppIdIos", "--virtual-currency-app-id-ios",
     [](const Settings& s) -> const std::string& { return s.iosCurrency.appId; }},
    {"virtualCurrencySecretKeyIos", "--virtual-currency-secret-key-ios",
     [](const Settings& s) -> const std::string& { return s.iosCurrency.secretKey; }},
    {"billingPublicKey", "--billing-public-key",
     [](const Settings& s) -> const std::string& { return s.billingPublicKey; }},
    {"analyticsTrackingId", "--analytics-tracking-id",
     [](const Settings& s) -> const std::string& { return s.analyticsTrackingId; }},
    {"analyticsCollector", "--analytics-collector",
     [](const Settings& s) -> const std::string& { return s.analyticsCollector; }},
    {"website", "--website", [](const Settings& s) -> const std::string& { return s.pages.website; }},
    {"iconImage", "--icon-image", [](const Settings& s) -> const std::string& { return s.pages.iconImage; }},
    {"facebookPage", "--facebook-page",
     [](const Settings& s) -> const std::string& { return s.pages.facebookPage; }},
    {"twitterPage", "--twitter-page",
     [](const Settings& s) -> const std::string& { return s.pages.twitterPage; }},
    {"appStorePage", "--app-store-page",
     [](const Settings& s) -> const std::string& { return s.pages.appStorePage; }},
    {"googlePlayPage", "--google-play-page",
     [](const Settings& s) -> const std::string& { return s.pages.googlePlayPage; }},
    {"googlePlaySearch", "--google-play-search",
     [](const Settings& s) -> const std::string& { return s.pages.googlePlaySearch; }},
    {"makerAppStorePage", "--maker-app-store-page",
     [](const Settings& s) -> const std::string& { return s.pages.makerAppStorePage; }},
    {"exhibitionEmailDomain", "--exhibition-email-domain",
     [](const Settings& s) -> const std::string& { return s.exhibitionEmailDomain; }},
};

TEST_F(SettingsTest, EveryOutsideAddressAndIdComesFromTheFileAndTheCommandLine) {
    // Platform and seed are not strings, so they have no row in the table and are set and checked
    // by hand.
    nlohmann::json json = {{"platform", "ios"}, {"seed", 42}};
    // Each value carries its own key, as in "file-twitterPage", so a value that lands in the wrong
    // field shows up as a mismatch.
    for (const Outside& o : kOutside) json[o.key] = std::string("file-") + o.key;
    const fs::path file = write("all.json", json.dump());
    const CommandLine fromFile = parseCommandLine({"veltrino", "--settings", file.string()});
    ASSERT_TRUE(fromFile.settings);
    for (const Outside& o : kOutside) EXPECT_EQ(o.field(*fromFile.settings), std::string("file-") + o.key);
    EXPECT_EQ(fromFile.settings->platform, ImitatedPlatform::Ios);
    EXPECT_EQ(fromFile.settings->seed, 42u);

    // The file is passed again, so every option has to beat a value that is already set. The seed
    // is 2^64 - 1, the largest unsigned 64-bit number, which a signed type could not hold.
    std::vector<std::string> arguments{"veltrino", "--settings", file.string(),         "--platform",
                                       "android",  "--seed",     "18446744073709551615"};
    for (const Outside& o : kOutside) {
        // Option and value go in as two separate arguments.
        arguments.emplace_back(o.option);
        arguments.push_back(std::string("cli-") + o.key);
    }
    const CommandLine fromLine = parseCommandLine(arguments);
    ASSERT_TRUE(fromLine.settings);
    for (const Outside& o : kOutside) EXPECT_EQ(o.field(*fromLine.settings), std::string("cli-") + o.key);
    EXPECT_EQ(fromLine.settings->platform, ImitatedPlatform::Android);
    EXPECT_EQ(fromLine.settings->seed, 18446744073709551615u);
}

TEST_F(SettingsTest, TheDefaultsPointAtTheLocalSetUpAndLeaveSecretsUnset) {
    const CommandLine defaults = parseCommandLine({"veltrino"});
    ASSERT_TRUE(defaults.settings);
    const Settings& s = *defaults.settings;
    EXPECT_EQ(s.graphBase, "http://127.0.0.1:8090/");
    EXPECT_EQ(s.adNetworkBase, "http://127.0.0.1:8070/");
    EXPECT_EQ(s.platform, ImitatedPlatform::Android);
    // An unset seed is an empty optional, which is not the same as a seed of 0.
    EXPECT_FALSE(s.seed);
    // Only the lengths are fixed for the ids, so another default of the same length would pass,
    // but an empty one would not.
    EXPECT_EQ(s.facebookAppId.size(), 15u);
    EXPECT_EQ(s.pushSenderId.size(), 12u);
    EXPECT_EQ(s.androidCurrency.appId.size(), 36u);
    EXPECT_EQ(s.iosCurrency.appId.size(), 36u);
    // The secret keys have no default and stay empty until the file or the command line supplies
    // them.
    EXPECT_TRUE(s.androidCurrency.secretKey.empty());
    EXPECT_TRUE(s.iosCurrency.secretKey.empty());
}

TEST_F(SettingsTest, ASecretNeverReachesTheTraceOrAnError) {
    // Opened before parsing, so anything that parseCommandLine traced would be caught and counted
    // as well.
    support::TraceCapture trace;
    const fs::path file =
        write("secret.json", R"({"virtualCurrencySecretKeyAndroid": "FILESECRET0123456789"})");
    // One secret comes from the file and the other from the command line, so both ways in are
    // covered.
    const CommandLine parsed =
        parseCommandLine({"veltrino", "--settings", file.string(), "--virtual-currency-secret-key-ios",
                          "LINESECRET0123456789"});
    ASSERT_TRUE(parsed.settings);
    engine::trace(describeSettings(*parsed.settings));

    Settings unset;
    engine::trace(describeSettings(unset));
    const std::vector<std::string>& lines = trace.lines();
    // One line for each of the two descriptions. A third would mean that parsing itself had traced
    // something.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr("FILESECRET")));
        EXPECT_THAT(line, ::testing::Not(HasSubstr("LINESECRET")));
    }
    // A secret is described only as set or not set, while an ordinary value such as the gateway is
    // written out.
    EXPECT_THAT(lines[0], HasSubstr("virtualCurrencySecretKeyAndroid=(set)"));
    EXPECT_THAT(lines[0], HasSubstr("virtualCurrencySecretKeyIos=(set)"));
    EXPECT_THAT(lines[0], HasSubstr("gateway=http://127.0.0.1:8080/"));
    EXPECT_THAT(lines[1], HasSubstr("virtualCurrencySecretKeyIos=(not set)"));

    Settings target;
    try {
        // The value is an array where a string belongs. The error has to name the key, so that the
        // user can find it, without quoting what the file held.
        readSettingsFile(write("wrong.json", R"({"virtualCurrencySecretKeyIos": ["FILESECRET"]})"), target);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("virtualCurrencySecretKeyIos"));
        EXPECT_THAT(error.what(), ::testing::Not(HasSubstr("FILESECRET")));
    }
}

TEST(DevicePlatform, IosOnlyWhenTheDeviceNamesIt) {
    struct Case {
        const char* system;
        ImitatedPlatform imitated;
        bool ios;
    };
    // Either side is enough: a system called iOS counts whatever is imitated, and imitating iOS
    // counts on Linux. A Mac is not taken for iOS.
    const std::vector<Case> cases{
        {"Linux", ImitatedPlatform::Android, false},
        {"Linux", ImitatedPlatform::Ios, true},
        {"Mac OS X", ImitatedPlatform::Android, false},
        {"iOS", ImitatedPlatform::Android, true},
    };
    for (const Case& c : cases) EXPECT_EQ(devicePlatform(c.system, c.imitated).isIos(), c.ios) << c.system;
}

TEST_F(SettingsTest, TheAssetFolderIsTheChosenOneThenBesideTheBinaryThenTheBuildTree) {
    const fs::path beside = dir_ / "bin";
    const fs::path buildTree = dir_ / "build" / "assets";
    fs::create_directories(buildTree / "textures");
    // The empty first path means that no folder was chosen. Nothing exists beside the binary yet,
    // so the build tree is used.
    EXPECT_EQ(findAssetFolder({}, beside, buildTree), buildTree);
    fs::create_directories(beside / "assets" / "textures");
    // Both folders exist from here on, and the one beside the binary comes first.
    EXPECT_EQ(findAssetFolder({}, beside, buildTree), beside / "assets");
    EXPECT_EQ(findAssetFolder(buildTree, beside, buildTree), buildTree);
    // A chosen folder that does not exist is an error even though both fallbacks are present, so a
    // mistyped path is not silently replaced by other assets.
    EXPECT_THROW(findAssetFolder(dir_ / "nothing", beside, buildTree), std::runtime_error);
    // With both fallbacks gone the search has nothing left, and its error must point to the option
    // that lets the user choose a folder.
    fs::remove_all(beside);
    fs::remove_all(buildTree);
    try {
        findAssetFolder({}, beside, buildTree);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("--assets"));
    }
}

}  // namespace
}  // namespace veltrino::app
