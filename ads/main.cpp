// veltrino-ads: a local stand-in for the outside ad network, so that full-screen ads and the offer
// wall work on one machine, with rewards told to the game service as a real network tells them.
// Serves until SIGTERM or SIGINT.
#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>

#include "ads/AdsApi.h"
#include "ads/AdsServer.h"
#include "ads/CurlRewardPost.h"
#include "net/ListenAddress.h"
#include "protocol/offerwall/RewardNotice.h"
#include "server/auth/SecretFile.h"

namespace {

// Distinct exit codes let a calling script tell an unreadable picture or key from an address that
// cannot be served on; main uses 1 for other exceptions.
constexpr int kExitBadFile = 2;
constexpr int kExitListen = 4;
// The server's one thread waits inside the post, so this is also how long one reward can hold up
// other requests.
constexpr std::chrono::milliseconds kRewardTimeout{3000};

struct Options {
    std::string listen = "127.0.0.1:8070";
    std::filesystem::path pictures = VELTRINO_ADS_PICTURE_DIR;
    std::string service = "http://127.0.0.1:8080";
    // Has no default, as the option is required.
    std::filesystem::path rewardKey;
    int closeAfter = 5;
};

// Reads the pictures into memory once, keyed by ad id, so "coinsAd" comes from coinsAd.png. A file
// that cannot be opened throws, which keeps the server from starting with an ad it has no picture
// for; changes in the folder show only after a restart.
std::map<std::string, std::string> loadPictures(const veltrino::ads::Catalogue& catalogue,
                                                const std::filesystem::path& folder) {
    std::map<std::string, std::string> pictures;
    for (const auto& ad : catalogue.ads) {
        const auto file = folder / (ad.id + ".png");
        // Binary mode keeps the PNG bytes from being altered by newline translation.
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("the ad picture " + file.string() + " cannot be read");
        pictures[ad.id] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return pictures;
}

int serve(const Options& options) {
    using namespace veltrino;
    ads::Catalogue catalogue = ads::houseCatalogue();
    ads::AdsSettings settings;
    settings.closeAfterSeconds = options.closeAfter;
    try {
        // Must come before the catalogue is moved into the API below.
        settings.pictures = loadPictures(catalogue, options.pictures);
        settings.rewardSecret = server::loadOrCreateSecret(options.rewardKey, "offer wall key");
    } catch (const std::exception& e) {
        std::cerr << "veltrino-ads: " << e.what() << '\n';
        return kExitBadFile;
    }
    ads::AdsApi api(
        std::move(catalogue), std::move(settings),
        ads::curlRewardPost(options.service + std::string(offerwall::kRewardPath), kRewardTimeout));
    // An optional lets the server be built inside the try, so that a bad or busy address gets its
    // own exit code, and still be used after it. Declared after api, it is destroyed first, as it
    // holds a reference to api.
    std::optional<ads::AdsServer> http;
    try {
        http.emplace(net::parseListenAddress(options.listen), api);
    } catch (const std::exception& e) {
        std::cerr << "veltrino-ads: " << e.what() << '\n';
        return kExitListen;
    }
    // Tests and scripts read the real address from this line.
    std::cout << "veltrino-ads listening on http://" << net::toString(http->address()) << std::endl;
    // Blocks until a signal stops the server.
    http->run();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"veltrino-ads: a local ad network for Veltrino (house ads, the offer wall and its rewards)"};
    app.add_option("--listen", options.listen, "HOST:PORT to serve on (port 0: any free port)")
        ->capture_default_str();
    app.add_option("--pictures", options.pictures, "folder of the house ads' pictures (NAME.png)")
        ->capture_default_str();
    app.add_option("--service", options.service,
                   "the game service's address, which reward notices are posted to")
        ->capture_default_str();
    app.add_option("--offer-wall-key", options.rewardKey,
                   "file with the secret reward notices are signed with, the game service's --offer-wall-key "
                   "(made when missing)")
        ->required();
    app.add_option("--close-after", options.closeAfter, "seconds before an ad's close button shows")
        ->check(CLI::Range(0, 60))
        ->capture_default_str();
    // Returns from main by itself on a bad option or --help, so serve runs only with complete
    // options.
    CLI11_PARSE(app, argc, argv);
    try {
        return serve(options);
    } catch (const std::exception& e) {
        std::cerr << "veltrino-ads: " << e.what() << '\n';
        return 1;
    }
}
