/*
 * Answers the ad network's calls: handle splits the target into path and query, picks the call,
 * and the private methods build the reply from the catalogue and settings. A completed offer
 * becomes a signed notice handed to post_, and enters done_ only after a 200, which offers then
 * reports. The ad counter and done_ live in memory without a lock, so calls to handle must not
 * overlap, and a new object starts both afresh.
 */
#include "ads/AdsApi.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "protocol/offerwall/RewardNotice.h"
#include "protocol/url/FormFields.h"

namespace veltrino::ads {
namespace {

using nlohmann::json;

// A signed 64-bit number holds any value of eighteen digits, so std::stoll in complete cannot
// overflow.
constexpr std::size_t kMaxUserDigits = 18;

AdsResponse jsonReply(unsigned status, const json& body) { return {status, "application/json", body.dump()}; }

AdsResponse errorReply(unsigned status, const std::string& message) {
    return jsonReply(status, {{"error", message}});
}

// Players are the game service's account ids.
bool isUser(const std::string& user) {
    // The empty check is needed because std::all_of holds for an empty range. Allowing digits
    // alone also rules out the signs and spaces std::stoll would take.
    return !user.empty() && user.size() <= kMaxUserDigits &&
           std::all_of(user.begin(), user.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

AdsApi::AdsApi(Catalogue catalogue, AdsSettings settings, RewardPost post)
    : catalogue_(std::move(catalogue)), settings_(std::move(settings)), post_(std::move(post)) {}

AdsResponse AdsApi::handle(const AdsRequest& request) {
    const std::size_t query = request.target.find('?');
    const std::string path = request.target.substr(0, query);
    const auto fields = url::parseFields(
        query == std::string::npos ? std::string_view() : std::string_view(request.target).substr(query + 1));
    const bool get = request.method == "GET";
    if (get && path == "/health") return {200, "text/plain; charset=utf-8", "ok\n"};
    if (get && path == "/interstitial") return interstitial();
    if (get && path.starts_with("/pictures/"))
        return picture(path.substr(std::string_view("/pictures/").size()));
    if (get && path == "/offers") {
        // Fields that did not parse and a missing user both become an empty string, which isUser
        // turns down.
        const std::string user = fields && fields->contains("user") ? fields->at("user") : std::string();
        if (!isUser(user)) return errorReply(400, "\"user\" must be an account id");
        return offers(user);
    }
    if (request.method == "POST" && path == "/offers/complete") return complete(request.body);
    return errorReply(404, "no such call: " + request.method + " " + path);
}

AdsResponse AdsApi::interstitial() {
    if (catalogue_.ads.empty()) return errorReply(404, "no ad to show");
    // With two ads the turns go 0, 1, 0, 1. The counter is shared by all callers, not kept per
    // player.
    const HouseAd& ad = catalogue_.ads.at(nextAd_++ % catalogue_.ads.size());
    return jsonReply(200, {{"id", ad.id},
                           {"picture", "/pictures/" + ad.id + ".png"},
                           {"closeAfter", settings_.closeAfterSeconds}});
}

// Only the catalogue's pictures, by id: nothing of the address reaches a file name.
AdsResponse AdsApi::picture(const std::string& file) const {
    const std::string_view suffix = ".png";
    if (!file.ends_with(suffix)) return errorReply(404, "no such picture");
    const auto found = settings_.pictures.find(file.substr(0, file.size() - suffix.size()));
    if (found == settings_.pictures.end()) return errorReply(404, "no such picture");
    return {200, "image/png", found->second};
}

AdsResponse AdsApi::offers(const std::string& user) const {
    auto list = json::array();
    for (const Offer& offer : catalogue_.offers) {
        list.push_back({{"id", offer.id},
                        {"title", offer.title},
                        {"coins", offer.coins},
                        {"done", done_.contains({offer.id, user})}});
    }
    return jsonReply(200, {{"offers", list}});
}

AdsResponse AdsApi::complete(const std::string& body) {
    // With exceptions off, bad JSON gives a discarded value, which is no object. The contains
    // checks must come before each [] below, since reading a missing key of a const json is
    // undefined.
    const json request = json::parse(body, nullptr, false);
    if (!request.is_object() || !request.contains("offer") || !request["offer"].is_string() ||
        !request.contains("user") || !request["user"].is_string() ||
        !isUser(request["user"].get<std::string>()))
        return errorReply(400, "the body must be {\"offer\": ID, \"user\": account id}");
    const std::string user = request["user"].get<std::string>();
    const Offer* offer = catalogue_.offer(request["offer"].get<std::string>());
    if (offer == nullptr) return errorReply(404, "no such offer");
    // Dumped once, because the signature must cover the very bytes that are sent. User 42
    // finishing "try-synth" gives transaction "veltrino-ads.try-synth.42", account 42 and 10
    // coins.
    const std::string notice = json{
        {"transaction", "veltrino-ads." + offer->id + "." + user},
        {"account", std::stoll(user)},
        {"coins", offer->coins}}.dump();
    const unsigned status = post_(notice, offerwall::authorization(settings_.rewardSecret, notice));
    if (status != 200) {
        return errorReply(
            502, "the game service did not take the reward (" +
                     (status == 0 ? std::string("no answer") : "status " + std::to_string(status)) + ")");
    }
    // Reached only after a 200, so a failed notice leaves the offer undone; a repeat adds nothing
    // to the set.
    done_.insert({offer->id, user});
    return jsonReply(200, {{"offer", offer->id}, {"coins", offer->coins}});
}

}  // namespace veltrino::ads
