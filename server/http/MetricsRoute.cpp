/*
 * Wraps a metrics page in a route whose handler renders it afresh for every GET that matches, and
 * answers anything else with a short plain-text error.
 */
#include "server/http/MetricsRoute.h"

#include "server/metrics/MetricsPage.h"

namespace veltrino::server {

ApiRoute metricsRoute(const MetricsPage& page) {
    // The handler holds the page by reference, so the page must outlive the returned route and its
    // copies.
    return ApiRoute{"/metrics", [&page](const ApiRequest& request) -> ApiReply {
                        ApiReply reply;
                        reply.contentType = "text/plain; charset=utf-8";
                        // The path is tested before the method, so a POST to /metrics/x gets 404,
                        // not 405.
                        if (request.path != "/metrics") {
                            reply.status = 404;
                            reply.body = "not found\n";
                        } else if (request.method != "GET") {
                            reply.status = 405;
                            reply.body = "method not allowed\n";
                        } else {
                            reply.body = page.render();
                            reply.contentType = "text/plain; version=0.0.4; charset=utf-8";
                        }
                        return reply;
                    }};
}

}  // namespace veltrino::server
