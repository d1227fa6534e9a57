#include "program/services/LocalAdNetwork.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <variant>
#include <vector>

#include "app/platform/AlertDialogs.h"
#include "app/platform/HttpClient.h"
#include "engine/core/Trace.h"
#include "engine/screens/Stage.h"
#include "engine/widgets/ImageLoader.h"
#include "program/services/InterstitialView.h"
#include "program/services/OfferWallView.h"
#include "protocol/url/FormFields.h"

namespace veltrino::program {

namespace {

constexpr double kLongestCloseWait = 30.0;

// The answer's body as a JSON object, or null when the network gave none.
nlohmann::json objectOf(const app::HttpResponse& response) {
    if (!response.ok()) return nullptr;
    auto body = nlohmann::json::parse(response.body, nullptr, false);
    return body.is_object() ? body : nullptr;
}

std::string failure(const app::HttpResponse& response) {
    return response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
}

// The offers of the wall's answer; none when it is not the list it should be.
std::optional<std::vector<OfferRow>> offersOf(const nlohmann::json& body) {
    if (!body.is_object() || !body.contains("offers") || !body["offers"].is_array()) return std::nullopt;
    std::vector<OfferRow> rows;
    for (const auto& offer : body["offers"]) {
        if (!offer.is_object() || !offer.value("id", nlohmann::json()).is_string() ||
            !offer.value("title", nlohmann::json()).is_string() ||
            !offer.value("coins", nlohmann::json()).is_number_integer())
            return std::nullopt;
        const bool done = offer.contains("done") && offer["done"].is_boolean() && offer["done"].get<bool>();
        rows.push_back({offer["id"].get<std::string>(), offer["title"].get<std::string>(),
                        offer["coins"].get<std::int64_t>(), done});
    }
    return rows;
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(Uses uses, std::string base)
    : uses_(std::move(uses)), base_(std::move(base)) {}

LocalAdNetwork::~LocalAdNetwork() {
    if (interstitial_) interstitial_->removeFromParent();
    if (wall_) wall_->removeFromParent();
}

void LocalAdNetwork::loadFullscreenAd(std::function<void(bool ready)> ready) {
    if (base_.empty()) return;  // no network: never an ad
    const std::weak_ptr<char> alive = alive_;
    uses_.http.send({"GET", base_ + "interstitial", {}, {}}, [this, alive,
                                                              ready](const app::HttpResponse& response) {
        if (alive.expired()) return;
        const nlohmann::json body = objectOf(response);
        const auto picture = body.is_object() ? body.value("picture", nlohmann::json()) : nlohmann::json();
        const auto closeAfter =
            body.is_object() ? body.value("closeAfter", nlohmann::json()) : nlohmann::json();
        if (!picture.is_string() || !picture.get<std::string>().starts_with("/") || !closeAfter.is_number()) {
            engine::trace("ad network: no full-screen ad (" + failure(response) + ")");
            ready(false);
            return;
        }
        // The picture lives on the network's own address, whatever the answer says.
        const std::string url = base_ + picture.get<std::string>().substr(1);
        const double wait = std::clamp(closeAfter.get<double>(), 0.0, kLongestCloseWait);
        uses_.images.load(url, [this, alive, ready, wait, url](engine::LoadedImage loaded) {
            if (alive.expired()) return;
            if (const auto* texture = std::get_if<engine::TextureRegion>(&loaded)) {
                ad_ = Ad{*texture, wait};
                ready(true);
                return;
            }
            engine::trace("ad network: the ad picture " + url +
                          " did not load: " + std::get<engine::ImageLoadError>(loaded).message);
            ready(false);
        });
    });
}

void LocalAdNetwork::showFullscreenAd() {
    if (!ad_) return;
    const Ad ad = *std::exchange(ad_, std::nullopt);
    if (interstitial_) interstitial_->removeFromParent();
    interstitial_ = std::make_shared<InterstitialView>(uses_.stage, uses_.juggler, uses_.fonts(), ad.picture,
                                                       ad.closeAfter, [] {});
    uses_.stage.overlayLayer().addChild(interstitial_);
}

void LocalAdNetwork::showOfferWall(std::function<void()> closed) {
    if (wall_ && wall_->parent() != nullptr) return;  // open already
    if (base_.empty() || userId_.empty()) {
        uses_.dialogs.toast(std::string(noOffersText));
        return;
    }
    if (wallOpening_) return;
    wallOpening_ = true;
    const std::weak_ptr<char> alive = alive_;
    uses_.http.send({"GET", base_ + "offers?user=" + url::percentEncode(userId_), {}, {}},
                    [this, alive, closed = std::move(closed)](const app::HttpResponse& response) {
                        if (alive.expired()) return;
                        wallOpening_ = false;
                        const auto offers = offersOf(objectOf(response));
                        if (!offers || offers->empty()) {
                            engine::trace("ad network: no offer wall (" + failure(response) + ")");
                            uses_.dialogs.toast(std::string(noOffersText));
                            return;
                        }
                        wall_ = std::make_shared<OfferWallView>(
                            uses_.stage, uses_.fonts(), *offers,
                            [this](const std::string& id) { complete(id); }, closed);
                        uses_.stage.overlayLayer().addChild(wall_);
                    });
}

void LocalAdNetwork::complete(const std::string& offerId) {
    const std::weak_ptr<char> alive = alive_;
    const std::string body = nlohmann::json{{"offer", offerId}, {"user", userId_}}.dump();
    uses_.http.send(
        {"POST", base_ + "offers/complete", {{"Content-Type", "application/json"}}, body},
        [this, alive, offerId](const app::HttpResponse& response) {
            if (alive.expired()) return;
            if (!response.ok()) {
                engine::trace("ad network: offer " + offerId + " not completed (" + failure(response) + ")");
                uses_.dialogs.toast(std::string(offerFailedText));
                return;
            }
            if (wall_) wall_->markDone(offerId);
        });
}

}  // namespace veltrino::program
