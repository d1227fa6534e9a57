#pragma once

#include <functional>
#include <string>

namespace veltrino::server {

// A small JSON API mounted beside the remoting gateway under a path prefix ("/wallet/").
struct ApiRequest {
    std::string method;
    std::string path;           // without the query string
    std::string authorization;  // the Authorization header, may be empty (never logged)
    std::string body;
};

struct ApiReply {
    unsigned status = 200;
    std::string body;  // JSON
};

// Runs on a worker thread, concurrently with itself.
using ApiHandler = std::function<ApiReply(const ApiRequest&)>;

struct ApiRoute {
    std::string prefix;
    ApiHandler handler;
};

}  // namespace veltrino::server
