#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/platform/AdNetwork.h"
#include "engine/render/TextureRegion.h"
#include "engine/widgets/WidgetStyle.h"

namespace veltrino::engine {
class ImageLoader;
class Juggler;
class Stage;
}  // namespace veltrino::engine

namespace veltrino::app {
class AlertDialogs;
class HttpClient;
}  // namespace veltrino::app

namespace veltrino::program {

class InterstitialView;
class OfferWallView;

// The local ad network, veltrino-ads, over HTTP: its house ads as full-screen interstitials and its
// offer wall, drawn on the stage's overlay. Unreachable (or with no address), it has no ad to show
// and says so for the wall. A completed offer is credited by the network to the game service.
class LocalAdNetwork final : public app::AdNetwork {
public:
    static constexpr std::string_view noOffersText = "No offers to earn coins on this computer.";
    static constexpr std::string_view offerFailedText = "The offer could not be completed; try again.";

    struct Uses {
        app::HttpClient& http;
        engine::ImageLoader& images;
        engine::Stage& stage;
        engine::Juggler& juggler;
        std::function<engine::WidgetFonts()> fonts;  // made once the assets are loaded
        app::AlertDialogs& dialogs;
    };

    // base is the network's address, ending with '/'; empty: no network.
    LocalAdNetwork(Uses uses, std::string base);
    ~LocalAdNetwork() override;

    void setUserId(const std::string& userId) override { userId_ = userId; }
    void loadFullscreenAd(std::function<void(bool ready)> ready) override;
    void showFullscreenAd() override;
    void showOfferWall(std::function<void()> closed) override;

private:
    struct Ad {
        engine::TextureRegion picture;
        double closeAfter = 0.0;
    };

    void complete(const std::string& offerId);

    Uses uses_;
    std::string base_;
    std::string userId_;
    std::optional<Ad> ad_;
    // Held here, so a view closing itself is not destroyed inside its own handler.
    std::shared_ptr<InterstitialView> interstitial_;
    std::shared_ptr<OfferWallView> wall_;
    bool wallOpening_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>();  // for answers that outlive this
};

}  // namespace veltrino::program
