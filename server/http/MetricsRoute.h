#pragma once

#include "server/http/ApiRoute.h"

namespace veltrino::server {

class MetricsPage;

// GET /metrics: the page in the text format metric scrapers read.
ApiRoute metricsRoute(const MetricsPage& page);

}  // namespace veltrino::server
