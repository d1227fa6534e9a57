#pragma once

#include <functional>
#include <string>
#include <vector>

#include "server/metrics/MetricsText.h"

namespace veltrino::server {

// The operator's metrics page: each part writes its own families when the page is asked for.
// Parts are added while the service is put together, before the first request.
class MetricsPage {
public:
    using Part = std::function<void(MetricsText&)>;

    void add(Part part) { parts_.push_back(std::move(part)); }
    [[nodiscard]] std::string render() const;

private:
    std::vector<Part> parts_;
};

}  // namespace veltrino::server
