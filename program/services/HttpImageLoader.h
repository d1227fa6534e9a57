#pragma once

#include "engine/widgets/ImageLoader.h"

#include <cstddef>
#include <memory>
#include <string>

namespace veltrino::engine {
class AssetLoader;
class TimerQueue;
}  // namespace veltrino::engine

namespace veltrino::app {

class HttpClient;

struct ImageLimits {
    std::size_t maxBytes = 4u << 20;  // a reply body larger than this is refused, not decoded
    std::size_t cachedPictures = 64;
};

// Pictures fetched with GET from http and https addresses and decoded by the backend. Decoded
// pictures stay cached by address; loads of an address already on its way share that one transfer.
// Replies are delivered from HttpClient::poll; cache hits and refused addresses on the next update
// of `timers`, so a callback never runs inside load(). Callbacks still waiting when the loader is
// destroyed never run.
class HttpImageLoader final : public engine::ImageLoader {
public:
    HttpImageLoader(HttpClient& http, engine::AssetLoader& decoder, engine::TimerQueue& timers,
                    ImageLimits limits = {});
    ~HttpImageLoader() override;
    HttpImageLoader(const HttpImageLoader&) = delete;
    HttpImageLoader& operator=(const HttpImageLoader&) = delete;

    void load(const std::string& url, std::function<void(engine::LoadedImage)> callback) override;

private:
    struct State;
    // Shared with the transfers and timers in flight only weakly, so late replies find it gone.
    std::shared_ptr<State> state_;
};

}  // namespace veltrino::app
