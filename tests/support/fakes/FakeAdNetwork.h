#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/platform/AdNetwork.h"
#include "tests/support/fakes/FakeRequestQueue.h"

namespace veltrino::support {

// An ad network whose ad fetches wait in `requests` until the test settles them; a fetch that is
// answered finds an ad when `adAvailable` says so. The offer walls opened stay open until closed.
class FakeAdNetwork final : public app::AdNetwork {
public:
    std::string userId;
    bool adAvailable = true;
    int adsShown = 0;
    int offerWallsOpened = 0;
    FakeRequestQueue requests;

    void setUserId(const std::string& id) override { userId = id; }
    void loadFullscreenAd(std::function<void(bool)> ready) override {
        requests.push("ad load", [this, ready = std::move(ready)](Outcome outcome) {
            if (outcome != Outcome::Lose) ready(outcome == Outcome::Answer && adAvailable);
        });
    }
    void showFullscreenAd() override { ++adsShown; }
    void showOfferWall(std::function<void()> closed) override {
        ++offerWallsOpened;
        openWalls_.push_back(std::move(closed));
    }

    [[nodiscard]] bool offerWallOpen() const { return !openWalls_.empty(); }
    // The player leaves the last wall opened.
    void closeOfferWall() {
        auto closed = std::move(openWalls_.back());
        openWalls_.pop_back();
        closed();
    }

private:
    std::vector<std::function<void()>> openWalls_;
};

}  // namespace veltrino::support
