#pragma once

#include "app/helpers/analytics/AnalyticsHelper.h"
#include "protocol/gateway/WireNames.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veltrino::app {

// What a run of the game is pointed at: the settings file, then the command line over it.
struct Settings {
    std::string gateway = "http://127.0.0.1:8080" + std::string(wire::kGatewayPath);
    std::filesystem::path profileDir;
    std::string analyticsTrackingId{AnalyticsHelper::defaultTrackingId};
    std::string analyticsCollector;   // empty: reports stay in the profile folder
    std::filesystem::path assetsDir;  // empty: found next to the binary or in the build tree
    bool offscreen = false;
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

// Reads a JSON settings file ({"gateway": ..., "profileDir": ...}) over `settings`. Unknown keys are
// left for the parts that own them. Throws std::runtime_error naming the file when it is unreadable.
void readSettingsFile(const std::filesystem::path& file, Settings& settings);

// The asset folder to load from: `chosen` when set, else "assets" beside the binary, else the build
// tree's folder. Throws std::runtime_error listing where it looked when none holds the assets.
std::filesystem::path findAssetFolder(const std::filesystem::path& chosen,
                                      const std::filesystem::path& binaryDir,
                                      const std::filesystem::path& buildTreeDir);

}  // namespace veltrino::app
