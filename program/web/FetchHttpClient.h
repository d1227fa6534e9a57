#pragma once

#include <cstddef>
#include <memory>

#include "app/platform/HttpClient.h"

namespace veltrino::app {

// The browser's own HTTP (emscripten's fetch). Answers arrive on the browser's event loop between
// frames and wait there until poll() hands them on, as the interface promises.
class FetchHttpClient final : public HttpClient {
public:
    explicit FetchHttpClient(HttpLimits limits = {});
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void send(HttpRequest request, Callback done) override;
    void poll() override;
    [[nodiscard]] std::size_t inFlight() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace veltrino::app
