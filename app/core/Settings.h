#pragma once

#include "app/core/DevicePlatform.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "protocol/gateway/WireNames.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veltrino::app {

// Addresses the game opens or names in what it shares. The website and the icon are only named in
// what is posted, on the reserved ".example" domain. The pages a player is sent to (the maker's social
// pages, the store pages to rate the game and to find the maker's other games) are by default the
// pages the local Graph service keeps for them, so every link opens a page on this machine; a real
// build sets its own in the settings file.
struct PageAddresses {
    static constexpr const char* kDefaultGraphBase = "http://127.0.0.1:8090/";

    std::string website = "https://veltrino.example/";
    std::string iconImage = "https://veltrino.example/icon.png";  // shown with what is posted to Facebook
    std::string facebookPage;
    std::string twitterPage;
    std::string appStorePage;       // the game on the App Store
    std::string googlePlayPage;     // the game on Google Play
    std::string googlePlaySearch;   // the maker's other apps
    std::string makerAppStorePage;  // the maker's other apps

    PageAddresses() { followGraph(kDefaultGraphBase); }
    // Points every link page still at its default for `from` at the same page under `to`.
    void followGraph(const std::string& to, const std::string& from = {});
};

// The virtual-currency service's identifiers for one platform.
struct VirtualCurrencyIds {
    std::string appId;      // a UUID; also the currency id of ads and the offer wall
    std::string secretKey;  // a secret: never traced, and best kept in the settings file
};

// What a run of the game is pointed at: the settings file, then the command line over it.
struct Settings {
    std::string gateway = "http://127.0.0.1:8080" + std::string(wire::kGatewayPath);
    std::filesystem::path profileDir;
    std::string facebookAppId = "100000000000001";
    std::string graphBase = PageAddresses::kDefaultGraphBase;  // the local Graph service; pictures follow it
    std::string pushSenderId = "100000000001";
    // The ad network's full-screen ads and offer wall; by default the local one (veltrino-ads).
    std::string adNetworkBase = "http://127.0.0.1:8070/";
    VirtualCurrencyIds androidCurrency{"00000000-0000-4000-8000-00000000a001", ""};
    VirtualCurrencyIds iosCurrency{"00000000-0000-4000-8000-00000000a002", ""};
    // Base64 public key of the store's receipt signatures, handed to billing at its start; the
    // desktop's sandbox store leaves the check to the wallet, which has its own key setting.
    std::string billingPublicKey;
    std::string analyticsTrackingId{AnalyticsHelper::defaultTrackingId};
    std::string analyticsCollector;  // empty: reports stay in the profile folder
    PageAddresses pages;
    std::string exhibitionEmailDomain = "exhibition.veltrino.example";
    ImitatedPlatform platform = ImitatedPlatform::Android;
    std::optional<std::uint64_t> seed;  // none: a fresh one each run, traced so the run can be replayed
    std::filesystem::path assetsDir;    // empty: found next to the binary or in the build tree
    bool offscreen = false;
    std::string windowSide;  // "left" or "right": that half of the screen; empty: the whole screen
    std::filesystem::path screenshotFile;
    double screenshotAt = 3.0;         // seconds after start
    std::filesystem::path scriptFile;  // a play script to run, one step a line
};

// Either the settings to run with, or the exit code after printing help or an error.
struct CommandLine {
    std::optional<Settings> settings;
    int exitCode = 0;
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Reads a JSON settings file ({"gateway": ..., "profileDir": ...}, the keys named as the command
// line's options in lower camel case) over `settings`. Unknown keys are left for the parts that own
// them. Throws std::runtime_error naming the file and the key when it is unreadable or a value has
// the wrong type; a secret's value is never part of the message.
void readSettingsFile(const std::filesystem::path& file, Settings& settings);

// The settings as one trace line, secrets shown only as set or not.
[[nodiscard]] std::string describeSettings(const Settings& settings);

// The asset folder to load from: `chosen` when set, else "assets" beside the binary, else the build
// tree's folder. Throws std::runtime_error listing where it looked when none holds the assets.
std::filesystem::path findAssetFolder(const std::filesystem::path& chosen,
                                      const std::filesystem::path& binaryDir,
                                      const std::filesystem::path& buildTreeDir);

}  // namespace veltrino::app
