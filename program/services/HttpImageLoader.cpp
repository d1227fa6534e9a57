#include "program/services/HttpImageLoader.h"

#include "app/platform/HttpClient.h"
#include "engine/assets/AssetLoader.h"
#include "engine/time/TimerQueue.h"
#include "program/services/ImageCache.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace veltrino::app {

namespace {

using Callback = std::function<void(engine::LoadedImage)>;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char want, char got) {
               return std::tolower(static_cast<unsigned char>(got)) == want;
           });
}

bool isWebAddress(const std::string& url) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (startsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    }
    return false;
}

engine::LoadedImage error(std::string message) { return engine::ImageLoadError{std::move(message)}; }

}  // namespace

struct HttpImageLoader::State {
    State(HttpClient& client, engine::AssetLoader& assets, engine::TimerQueue& queue, ImageLimits bounds)
        : http(client), decoder(assets), timers(queue), limits(bounds) {}

    HttpClient& http;
    engine::AssetLoader& decoder;
    engine::TimerQueue& timers;
    ImageLimits limits;
    ImageCache cache{limits.cachedPictures};
    std::unordered_map<std::string, std::vector<Callback>> waiting;  // by address, one transfer each

    engine::LoadedImage decode(const std::string& url, const HttpResponse& response) {
        if (!response.error.empty()) return error("cannot fetch " + url + ": " + response.error);
        if (!response.ok()) return error(url + " answered HTTP " + std::to_string(response.status));
        if (response.body.size() > limits.maxBytes) {
            return error(url + " sent " + std::to_string(response.body.size()) + " bytes, more than the " +
                         std::to_string(limits.maxBytes) + " a picture may have");
        }
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                                  response.body.size());
        try {
            auto texture = decoder.textureFromBytes(bytes, url);
            const int width = texture->width(), height = texture->height();
            return engine::TextureRegion{std::move(texture), 0, 0, width, height};
        } catch (const std::exception& failure) {
            // A texture the device cannot make fails the same way as a broken picture.
            return error(failure.what());
        }
    }

    void finish(const std::string& url, const HttpResponse& response) {
        engine::LoadedImage result = decode(url, response);
        if (const auto* picture = std::get_if<engine::TextureRegion>(&result)) cache.put(url, *picture);
        // Taken out first: a callback may load this address again, which must start afresh.
        auto node = waiting.extract(url);
        if (node.empty()) return;
        for (const Callback& callback : node.mapped()) callback(result);
    }
};

HttpImageLoader::HttpImageLoader(HttpClient& http, engine::AssetLoader& decoder, engine::TimerQueue& timers,
                                 ImageLimits limits)
    : state_(std::make_shared<State>(http, decoder, timers, limits)) {}

HttpImageLoader::~HttpImageLoader() = default;

void HttpImageLoader::load(const std::string& url, Callback callback) {
    const std::weak_ptr<State> alive = state_;
    const auto later = [&](engine::LoadedImage result) {
        state_->timers.start(0.0, [alive, callback = std::move(callback), result = std::move(result)] {
            if (!alive.expired()) callback(result);
        });
    };
    if (!isWebAddress(url)) return later(error("\"" + url + "\" is not an http or https address"));
    if (auto cached = state_->cache.find(url)) return later(std::move(*cached));

    auto [entry, first] = state_->waiting.try_emplace(url);
    entry->second.push_back(std::move(callback));
    if (!first) return;
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    state_->http.send(std::move(request), [alive, url](const HttpResponse& response) {
        // Held for the whole delivery, since a callback may destroy the loader.
        if (const std::shared_ptr<State> state = alive.lock()) state->finish(url, response);
    });
}

}  // namespace veltrino::app
