#pragma once

#include <cstddef>
#include <memory>

#include "app/platform/HttpClient.h"

namespace veltrino::app {

// libcurl's multi interface, driven by poll() from the main loop.
class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpLimits limits = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void send(HttpRequest request, Callback done) override;
    void poll() override;
    [[nodiscard]] std::size_t inFlight() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace veltrino::app
