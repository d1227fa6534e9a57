/*
 * Gathers the settings of one run from the command line and an optional JSON file, and can
 * describe them in one line. A single table ties each text setting to its JSON key, its option and
 * its field; parsing, file reading and describing all loop over it. parseCommandLine first
 * collects the options that the file can also set, then reads the file, then lays those options on
 * top, so the command line wins. findAssetFolder stands apart and picks the folder the assets come
 * from.
 */
#include "app/core/Settings.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace veltrino::app {

namespace fs = std::filesystem;

namespace {

// One text setting: its key in the settings file, its command-line option and where it lives.
struct TextSetting {
    // Also the label that describeSettings prints.
    const char* key;
    const char* option;
    const char* help;
    // A function and not a member pointer, since some fields lie one level down, such as
    // iosCurrency.appId. The reference is writable, and reading goes through it too.
    std::string& (*field)(Settings&);
    // Makes describeSettings print only whether there is a value. An entry that leaves this out
    // has its value printed in full.
    bool secret = false;
};

// Every address and identifier of an outside service, the same way in the file and on the line.
const std::array<TextSetting, 21> kTextSettings{{
    {"gateway", "--gateway", "address of the game service's remoting gateway",
     [](Settings& s) -> std::string& { return s.gateway; }},
    {"facebookAppId", "--facebook-app-id", "Facebook application id",
     [](Settings& s) -> std::string& { return s.facebookAppId; }},
    {"graphBase", "--graph-base", "base address of the Graph service",
     [](Settings& s) -> std::string& { return s.graphBase; }},
    {"pushSenderId", "--push-sender-id", "sender id of the push service",
     [](Settings& s) -> std::string& { return s.pushSenderId; }},
    {"adNetworkBase", "--ad-network-base", "base address of the ad network (full-screen ads, offer wall)",
     [](Settings& s) -> std::string& { return s.adNetworkBase; }},
    {"virtualCurrencyAppIdAndroid", "--virtual-currency-app-id-android", "virtual-currency app id (Android)",
     [](Settings& s) -> std::string& { return s.androidCurrency.appId; }},
    {"virtualCurrencySecretKeyAndroid", "--virtual-currency-secret-key-android",
     "virtual-currency secret key (Android); on a shared machine prefer the settings file",
     [](Settings& s) -> std::string& { return s.androidCurrency.secretKey; }, true},
    {"virtualCurrencyAppIdIos", "--virtual-currency-app-id-ios", "virtual-currency app id (iOS)",
     [](Settings& s) -> std::string& { return s.iosCurrency.appId; }},
    {"virtualCurrencySecretKeyIos", "--virtual-currency-secret-key-ios",
     "virtual-currency secret key (iOS); on a shared machine prefer the settings file",
     [](Settings& s) -> std::string& { return s.iosCurrency.secretKey; }, true},
    {"billingPublicKey", "--billing-public-key", "billing public key (Base64)",
     [](Settings& s) -> std::string& { return s.billingPublicKey; }},
    {"analyticsTrackingId", "--analytics-tracking-id", "analytics tracking id",
     [](Settings& s) -> std::string& { return s.analyticsTrackingId; }},
    {"analyticsCollector", "--analytics-collector", "address that analytics reports are also posted to",
     [](Settings& s) -> std::string& { return s.analyticsCollector; }},
    {"website", "--website", "the game's website",
     [](Settings& s) -> std::string& { return s.pages.website; }},
    {"iconImage", "--icon-image", "address of the game's icon picture",
     [](Settings& s) -> std::string& { return s.pages.iconImage; }},
    {"facebookPage", "--facebook-page", "the maker's Facebook page",
     [](Settings& s) -> std::string& { return s.pages.facebookPage; }},
    {"twitterPage", "--twitter-page", "the maker's Twitter page",
     [](Settings& s) -> std::string& { return s.pages.twitterPage; }},
    {"appStorePage", "--app-store-page", "the game's App Store page",
     [](Settings& s) -> std::string& { return s.pages.appStorePage; }},
    {"googlePlayPage", "--google-play-page", "the game's Google Play page",
     [](Settings& s) -> std::string& { return s.pages.googlePlayPage; }},
    {"googlePlaySearch", "--google-play-search", "Google Play search for the maker's apps",
     [](Settings& s) -> std::string& { return s.pages.googlePlaySearch; }},
    {"makerAppStorePage", "--maker-app-store-page", "the maker's App Store page",
     [](Settings& s) -> std::string& { return s.pages.makerAppStorePage; }},
    {"exhibitionEmailDomain", "--exhibition-email-domain", "e-mail domain of the exhibition accounts",
     [](Settings& s) -> std::string& { return s.exhibitionEmailDomain; }},
}};

// The link pages the Graph service keeps, by where they are in PageAddresses.
struct GraphPage {
    std::string PageAddresses::*field;
    // Appended to the base address as it is, with no slash added, so the base has to end in one.
    const char* path;
};
// The website and the icon picture are not listed, so followGraph leaves them alone. Two entries
// share one path, as both store links lead to the same page.
const std::array<GraphPage, 6> kGraphPages{{
    {&PageAddresses::facebookPage, "pages/facebook"},
    {&PageAddresses::twitterPage, "pages/twitter"},
    {&PageAddresses::appStorePage, "pages/app-store"},
    {&PageAddresses::googlePlayPage, "pages/google-play"},
    {&PageAddresses::googlePlaySearch, "pages/more-games"},
    {&PageAddresses::makerAppStorePage, "pages/more-games"},
}};

// `where` opens the message and tells a bad file from a bad option. The option has already passed
// its own check, so in practice this catches a wrong name in the file.
ImitatedPlatform platformNamed(const std::string& name, const std::string& where) {
    const auto platform = imitatedPlatformNamed(name);
    if (!platform)
        throw std::runtime_error(where + ": the platform is \"android\" or \"ios\", not \"" + name + "\"");
    return *platform;
}

}  // namespace

// Replaces an address that is empty or is exactly what `from` would have given. Going from "A/" to
// "B/", "A/pages/twitter" becomes "B/pages/twitter", while "C/me" stays. An address set by hand to
// the default form cannot be told from an unset one and moves as well.
void PageAddresses::followGraph(const std::string& to, const std::string& from) {
    for (const GraphPage& page : kGraphPages) {
        std::string& address = this->*page.field;
        if (address.empty() || address == from + page.path) address = to + page.path;
    }
}

// Returns the settings with code 0, or no settings and the code to exit with.
CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    Settings settings;
    fs::path settingsFile;
    // These options do not go straight into `settings`, because the file is read after parsing and
    // would overwrite them. An empty optional means the option was not given and the file or the
    // default stands.
    std::array<std::optional<std::string>, kTextSettings.size()> given;
    std::optional<std::string> profileDir;
    std::optional<std::string> platform;
    std::optional<std::uint64_t> seed;
    CLI::App cli("Veltrino, the two-player music memory game", "veltrino");
    cli.add_option("--settings", settingsFile, "JSON settings file (the command line overrides it)");
    cli.add_option("--profile-dir", profileDir, "folder of this player's local profile");
    // The index pairs given[i] with kTextSettings[i]; the loop after parsing relies on the same
    // pairing.
    for (std::size_t i = 0; i < kTextSettings.size(); ++i)
        cli.add_option(kTextSettings[i].option, given[i], kTextSettings[i].help);
    cli.add_option("--platform", platform, "the phone platform this run behaves as: android (default) or ios")
        ->check(CLI::IsMember({"android", "ios"}));
    cli.add_option("--seed", seed, "seed of everything drawn at random; the same seed replays a run")
        ->check(CLI::NonNegativeNumber);  // the conversion alone would wrap "-3" around
    // This option and those for the window, screenshot and script write directly into `settings`:
    // the file has no keys for them, so nothing can overwrite them.
    cli.add_option("--assets", settings.assetsDir, "folder holding audio/, pex/, textures/ and fonts/");
    cli.add_flag("--offscreen", settings.offscreen, "draw on an offscreen surface, without a window");
    cli.add_option("--window-side", settings.windowSide,
                   "left or right: the window takes that half of the screen (default: centred on all of it)")
        ->check(CLI::IsMember({"left", "right"}));
    cli.add_option("--screenshot", settings.screenshotFile, "save the stage as PNG, then exit");
    cli.add_option("--screenshot-at", settings.screenshotAt, "seconds after start for --screenshot")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--script", settings.scriptFile, "play the steps of this script (see the README)")
        ->check(CLI::ExistingFile);

    // CLI11 takes a vector of arguments last one first and without the program name. {"veltrino",
    // "--seed", "7"} becomes {"7", "--seed"}; an empty list has no name to drop.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend() - (arguments.empty() ? 0 : 1));
    try {
        cli.parse(reversed);
        // Possible only now, as the path itself comes from the command line.
        if (!settingsFile.empty()) readSettingsFile(settingsFile, settings);
        // Must run after the file and before followGraph, which needs the final graphBase and the
        // final link pages.
        for (std::size_t i = 0; i < kTextSettings.size(); ++i) {
            if (given[i]) kTextSettings[i].field(settings) = *given[i];
        }
        // Link pages nobody set follow a Graph service set elsewhere.
        settings.pages.followGraph(settings.graphBase, PageAddresses::kDefaultGraphBase);
        if (profileDir) settings.profileDir = *profileDir;
        if (platform) settings.platform = platformNamed(*platform, "--platform");
        if (seed) settings.seed = seed;
    } catch (const CLI::ParseError& error) {
        // A request for help arrives here too: exit() prints the help and gives 0, while for a
        // real mistake it prints the error and gives another code.
        return {std::nullopt, cli.exit(error)};
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        // A bad settings file ends here, with its message on the error stream.
        return {std::nullopt, 2};
    }
    return {settings, 0};
}

// Changes only the fields whose keys are present and ignores unknown keys. Throws
// std::runtime_error on the first wrong value; fields read before it keep their new values, so
// discard `settings` after a failure.
void readSettingsFile(const fs::path& file, Settings& settings) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open the settings file " + file.string());
    // The false turns off the parser's exceptions: broken JSON comes back as a discarded value,
    // and the next check reports it together with valid JSON that is no object, such as [1].
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw std::runtime_error("the settings file " + file.string() + " is not a JSON object");
    }
    const auto wrongType = [&](const char* key, const char* type) {
        return std::runtime_error(file.string() + ": \"" + key + "\" must be " + type);
    };
    if (json.contains("profileDir")) {
        // Checked before get(), so the message can name the file and the key.
        if (!json["profileDir"].is_string()) throw wrongType("profileDir", "a string");
        settings.profileDir = json["profileDir"].get<std::string>();
    }
    for (const TextSetting& setting : kTextSettings) {
        if (!json.contains(setting.key)) continue;
        if (!json[setting.key].is_string()) throw wrongType(setting.key, "a string");
        setting.field(settings) = json[setting.key].get<std::string>();
    }
    if (json.contains("platform")) {
        if (!json["platform"].is_string()) throw wrongType("platform", "a string");
        settings.platform = platformNamed(json["platform"].get<std::string>(), file.string());
    }
    if (json.contains("seed")) {
        // Refuses -3, 1.5 and "7", and takes 7.
        if (!json["seed"].is_number_unsigned()) throw wrongType("seed", "a whole number of 0 or more");
        settings.seed = json["seed"].get<std::uint64_t>();
    }
}

// The profile folder and the platform are not in the table and are added by hand; the seed, the
// asset folder and the window options do not appear.
std::string describeSettings(const Settings& settings) {
    Settings copy = settings;  // the table reaches the fields through writable references
    std::string line =
        "settings: profileDir=" + (settings.profileDir.empty() ? "(default)" : settings.profileDir.string());
    for (const TextSetting& setting : kTextSettings) {
        line += std::string(" ") + setting.key + "=";
        const std::string& value = setting.field(copy);
        if (setting.secret) {
            line += value.empty() ? "(not set)" : "(set)";
        } else {
            line += value.empty() ? "(none)" : value;
        }
    }
    line += std::string(" platform=") + std::string(nameOf(settings.platform));
    return line;
}

// A folder the user chose is final: if it holds no textures/ this throws instead of falling back,
// so a mistyped path cannot run with other assets unnoticed.
fs::path findAssetFolder(const fs::path& chosen, const fs::path& binaryDir, const fs::path& buildTreeDir) {
    const auto holdsAssets = [](const fs::path& dir) {
        std::error_code error;
        // The overload with an error code answers false for a missing or unreadable folder instead
        // of throwing.
        return fs::is_directory(dir / "textures", error);
    };
    if (!chosen.empty()) {
        if (!holdsAssets(chosen))
            throw std::runtime_error("no assets in " + chosen.string() + " (no textures/ folder)");
        return chosen;
    }
    // The folder beside the program goes before the build tree. An empty buildTreeDir is skipped,
    // as "textures" alone would be looked up in the current directory.
    for (const fs::path& dir : {binaryDir / "assets", buildTreeDir}) {
        if (!dir.empty() && holdsAssets(dir)) return dir;
    }
    throw std::runtime_error("no asset folder found (looked in " + (binaryDir / "assets").string() + " and " +
                             buildTreeDir.string() +
                             "); build the target veltrino_assets or pass --assets DIR");
}

}  // namespace veltrino::app
