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
    std::string body;
    std::string contentType = "application/json";
};

// Runs on a worker thread, concurrently with itself.
using ApiHandler = std::function<ApiReply(const ApiRequest&)>;

// Answers one request later, from any thread, once.
using ApiResponder = std::function<void(ApiReply)>;
// For replies that wait on an event (the push relay's held polls): runs on a worker thread, must not
// block, and hands the reply to the responder whenever it is ready.
using DeferredApiHandler = std::function<void(const ApiRequest&, ApiResponder)>;

struct ApiRoute {
    std::string prefix;
    ApiHandler handler;
    DeferredApiHandler deferred{};     // used instead of handler when set
    std::function<void()> stopping{};  // the server is stopping: answer every deferred reply now
};

}  // namespace veltrino::server
