/*
 * Tests CurlHttpClient against a LoopbackServer whose replies come from a handler in the test.
 * send() only starts a request; the reply or the failure reaches the callback from poll(), so a
 * test has to keep polling. pollUntilDone does this until the callback has filled an optional. A
 * failure without a usable reply sets error, while an HTTP error status leaves error empty, and
 * ok() is false for both.
 */
#include "program/desktop/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/support/LoopbackServer.h"

namespace veltrino::app {
namespace {

using support::httpResponse;
using support::LoopbackServer;

// Polls like the main loop until the reply arrives; the bound only keeps a broken client from hanging CI.
HttpResponse pollUntilDone(HttpClient& client, std::optional<HttpResponse>& result) {
    // 2000 rounds with a sleep of 5 ms each give a client at least 10 seconds.
    for (int i = 0; i < 2000 && !result; ++i) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(result.has_value()) << "no reply delivered";
    // value() would throw if no reply came; an empty response lets the caller's own checks run and
    // fail instead.
    return result.value_or(HttpResponse{});
}

TEST(CurlHttpClient, PostsBodyAndHeadersAndDeliversTheReplyOnlyFromPoll) {
    // The length has to be given: built from the literal alone, the string would end at its
    // leading zero byte and be empty.
    LoopbackServer server([](const std::string&) { return httpResponse(200, std::string("\x00\x03ok", 4)); });
    CurlHttpClient client;
    std::optional<HttpResponse> result;
    client.send(
        {"POST", server.url("/gateway"), {{"Content-Type", "application/x-amf"}}, std::string("\x01\x02", 2)},
        [&](const HttpResponse& r) { result = r; });
    EXPECT_FALSE(result.has_value()) << "the callback must never run inside send()";
    EXPECT_EQ(client.inFlight(), 1u);

    const HttpResponse r = pollUntilDone(client, result);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.body, std::string("\x00\x03ok", 4));
    // The handler names no content type, so this is the one httpResponse uses by default.
    EXPECT_EQ(r.contentType, "application/x-amf");
    EXPECT_NE(server.lastRequest().find("POST /gateway"), std::string::npos);
    EXPECT_NE(server.lastRequest().find("Content-Type: application/x-amf"), std::string::npos);
    EXPECT_NE(server.lastRequest().find(std::string("\x01\x02", 2)), std::string::npos);
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST(CurlHttpClient, TransportFailuresArriveAsErrorsNotHangs) {
    struct Case {
        const char* name;
        HttpLimits limits;
        LoopbackServer::Handler handler;
    };
    // The first case allows a reply of 1 MiB, so its size cannot be what fails. The second allows
    // 16 bytes and gets a body of 64.
    const Case cases[] = {
        {"server never answers", {1000, 300, 1u << 20}, [](const std::string&) { return std::string(); }},
        {"reply too large",
         {1000, 5000, 16},
         [](const std::string&) { return httpResponse(200, std::string(64, 'x')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.handler);
        CurlHttpClient client(c.limits);
        std::optional<HttpResponse> result;
        client.send({"POST", server.url(), {}, "x"}, [&](const HttpResponse& r) { result = r; });
        const HttpResponse r = pollUntilDone(client, result);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.empty());
        // What had arrived before the failure is not handed over: the body is empty even where the
        // server sent one.
        EXPECT_TRUE(r.body.empty());
    }
}

TEST(CurlHttpClient, RefusedConnectionAndServerErrorAreNotOk) {
    CurlHttpClient client({500, 1000, 1u << 20});
    std::optional<HttpResponse> refused;
    // Nothing is expected to listen on port 1, so the connection is refused at once and there is
    // no HTTP status to report.
    client.send({"POST", "http://127.0.0.1:1/", {}, ""}, [&](const HttpResponse& r) { refused = r; });
    EXPECT_FALSE(pollUntilDone(client, refused).error.empty());

    LoopbackServer server([](const std::string&) { return httpResponse(500, "broken", "text/plain"); });
    std::optional<HttpResponse> failed;
    // Sent by the same client whose last request failed, so a failure must leave it usable.
    client.send({"GET", server.url("/health"), {}, ""}, [&](const HttpResponse& r) { failed = r; });
    const HttpResponse r = pollUntilDone(client, failed);
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(r.status, 500);
    EXPECT_FALSE(r.ok());
}

TEST(CurlHttpClient, ACallbackMaySendTheNextRequest) {
    int answered = 0;
    // The handler numbers its answers, so the body "2" shows that the reply belongs to the second
    // request.
    LoopbackServer server([&](const std::string&) { return httpResponse(200, std::to_string(++answered)); });
    CurlHttpClient client;
    std::optional<HttpResponse> second;
    // The inner send() runs while poll() is still delivering the first reply, so the client must
    // accept a new request at that moment.
    client.send({"POST", server.url(), {}, "1"}, [&](const HttpResponse&) {
        client.send({"POST", server.url(), {}, "2"}, [&](const HttpResponse& r) { second = r; });
    });
    EXPECT_EQ(pollUntilDone(client, second).body, "2");
}

}  // namespace
}  // namespace veltrino::app
