#include "app/core/Settings.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <stdexcept>

namespace veltrino::app {

namespace fs = std::filesystem;

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    Settings settings;
    fs::path settingsFile;
    std::string gateway;
    std::string profileDir;
    CLI::App cli("Veltrino, the two-player music memory game", "veltrino");
    cli.add_option("--settings", settingsFile, "JSON settings file (the command line overrides it)");
    cli.add_option("--gateway", gateway, "address of the game service's remoting gateway");
    cli.add_option("--profile-dir", profileDir, "folder of this player's local profile");
    std::string collector;
    cli.add_option("--analytics-collector", collector, "address that analytics reports are also posted to");
    cli.add_option("--assets", settings.assetsDir, "folder holding audio/, pex/, textures/ and fonts/");
    cli.add_flag("--offscreen", settings.offscreen, "draw on an offscreen surface, without a window");
    cli.add_option("--screenshot", settings.screenshotFile, "save the stage as PNG, then exit");
    cli.add_option("--screenshot-at", settings.screenshotAt, "seconds after start for --screenshot")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--script", settings.scriptFile, "play the steps of this script (see the README)")
        ->check(CLI::ExistingFile);

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend() - (arguments.empty() ? 0 : 1));
    try {
        cli.parse(reversed);
        if (!settingsFile.empty()) readSettingsFile(settingsFile, settings);
    } catch (const CLI::ParseError& error) {
        return {std::nullopt, cli.exit(error)};
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return {std::nullopt, 2};
    }
    if (!gateway.empty()) settings.gateway = gateway;
    if (!profileDir.empty()) settings.profileDir = profileDir;
    if (!collector.empty()) settings.analyticsCollector = collector;
    return {settings, 0};
}

void readSettingsFile(const fs::path& file, Settings& settings) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open the settings file " + file.string());
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw std::runtime_error("the settings file " + file.string() + " is not a JSON object");
    }
    const auto text = [&](const char* key, auto& target) {
        if (!json.contains(key)) return;
        if (!json[key].is_string())
            throw std::runtime_error(file.string() + ": \"" + key + "\" must be a string");
        target = json[key].get<std::string>();
    };
    text("gateway", settings.gateway);
    text("profileDir", settings.profileDir);
    text("analyticsTrackingId", settings.analyticsTrackingId);
    text("analyticsCollector", settings.analyticsCollector);
}

fs::path findAssetFolder(const fs::path& chosen, const fs::path& binaryDir, const fs::path& buildTreeDir) {
    const auto holdsAssets = [](const fs::path& dir) {
        std::error_code error;
        return fs::is_directory(dir / "textures", error);
    };
    if (!chosen.empty()) {
        if (!holdsAssets(chosen))
            throw std::runtime_error("no assets in " + chosen.string() + " (no textures/ folder)");
        return chosen;
    }
    for (const fs::path& dir : {binaryDir / "assets", buildTreeDir}) {
        if (!dir.empty() && holdsAssets(dir)) return dir;
    }
    throw std::runtime_error("no asset folder found (looked in " + (binaryDir / "assets").string() + " and " +
                             buildTreeDir.string() +
                             "); build the target veltrino_assets or pass --assets DIR");
}

}  // namespace veltrino::app
