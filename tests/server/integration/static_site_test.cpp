/*
 * Starts a real server process on a small web folder and checks over HTTP how it serves the files
 * in it. The fixture writes the folder first and then launches the server on it, so each test has
 * its own server and files. Ordinary requests go through the HTTP client; requests whose exact
 * bytes or reply framing matter are written to a raw connection, and the whole reply stream is
 * read back until the server closes it.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Gunzip.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/HttpClient.h"
#include "tests/support/live/RawConnection.h"
#include "tests/support/live/ServerProcess.h"

namespace veltrino::server::testing {
namespace {

// The value of a header in a raw reply's head, or empty.
std::string headerIn(const std::string& head, const std::string& name) {
    // The match begins at the line break before the name, so the status line is passed over and a
    // longer header ending in the same name does not count. The value starts name.size() + 4
    // further on: two characters for the break, two for the colon and space.
    const auto at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const auto start = at + name.size() + 4;
    return head.substr(start, head.find("\r\n", start) - start);
}

class ServedPage : public ::testing::Test {
protected:
    // Members are built in this order and torn down in reverse: the page must be on disk before
    // the server starts, and the folder outlives the server that reads it.
    support::TempFolder folder;
    std::string script = [] {
        std::string text;
        for (int i = 0; text.size() < 200000; ++i) text += "var v" + std::to_string(i % 50) + " = 1;\n";
        return text;
    }();
    std::filesystem::path page = [this] {
        // The secret lies beside the served folder, so only a target that climbs out of page could
        // reach it.
        folder.write("secret.txt", "private");
        folder.write("page/index.html", "<!doctype html><canvas></canvas>");
        folder.write("page/veltrino.js", script);
        return folder / "page";
    }();
    ServerProcess server{{"--db", sqliteIn(folder.path()), "--web-root", page.string()}};
    HttpClient client;

    // The read ends only when the server closes, so the last request should ask for Connection:
    // close unless a refusal is expected to end the connection.
    std::string exchange(const std::string& request) {
        RawConnection connection(server.port());
        connection.send(request);
        return connection.readUntilClosed();
    }
};

TEST_F(ServedPage, ServesThePageBesideTheServicesOwnRoutes) {
    const HttpResult index = client.get(server.baseUrl() + "/");
    EXPECT_EQ(index.status, 200);
    EXPECT_EQ(index.contentType, "text/html; charset=utf-8");
    EXPECT_EQ(index.body, "<!doctype html><canvas></canvas>");
    EXPECT_EQ(client.get(server.baseUrl() + "/health").body, "ok\n");
    EXPECT_EQ(client.get(server.baseUrl() + "/serverService/gateway.php/").status, 405);
    EXPECT_EQ(client.get(server.baseUrl() + "/metrics").status, 200);
    EXPECT_EQ(client.request("POST", server.baseUrl() + "/index.html", "x").status, 404)
        << "files are only read";
}

TEST_F(ServedPage, SendsGzipWithItsLengthAndNothingAfterAHeadReply) {
    const std::string reply = exchange(
        "GET /veltrino.js HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
    const auto split = reply.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos) << reply;
    const std::string head = reply.substr(0, split + 2);
    const std::string body = reply.substr(split + 4);
    EXPECT_EQ(headerIn(head, "Content-Encoding"), "gzip");
    EXPECT_EQ(headerIn(head, "Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(support::gunzip(body), script);

    // A HEAD reply announces the length and sends no body: the next reply follows its head at once.
    const std::string both = exchange(
        "HEAD /veltrino.js HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n"
        "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const auto end = both.find("\r\n\r\n");
    EXPECT_EQ(headerIn(both.substr(0, end + 2), "Content-Length"), std::to_string(body.size()));
    // Skipping the four characters of the blank line lands on the next status line; a body sent
    // after the HEAD reply would stand there instead.
    EXPECT_EQ(both.substr(end + 4, 15), "HTTP/1.1 200 OK") << both;
    const std::string refused = exchange(
        "HEAD /missing.js HTTP/1.1\r\nHost: x\r\n\r\n"
        "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(refused.rfind("HTTP/1.1 404", 0), 0u) << refused;
    EXPECT_EQ(refused.substr(refused.find("\r\n\r\n") + 4, 15), "HTTP/1.1 200 OK") << refused;
}

TEST_F(ServedPage, AnswersRevalidationWith304AndKeepsTheConnection) {
    const std::string first = exchange("GET /veltrino.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string tag = headerIn(first, "ETag");
    ASSERT_FALSE(tag.empty()) << first.substr(0, 400);
    const std::string again =
        exchange("GET /veltrino.js HTTP/1.1\r\nHost: x\r\nIf-None-Match: " + tag +
                 "\r\n\r\nGET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(again.rfind("HTTP/1.1 304", 0), 0u) << again;
    const auto end = again.find("\r\n\r\n");
    EXPECT_EQ(again.substr(end + 4, 15), "HTTP/1.1 200 OK") << "a 304 has no body";
}

TEST_F(ServedPage, RefusesPathsOutOfTheFolderAndOversizedRequests) {
    // %2e is a dot and %2f a slash, so each target means ../secret.txt once decoded. They go out
    // raw so that no client tidies the path first.
    for (const char* target :
         {"/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/.%2e/secret.txt"}) {
        const std::string reply =
            exchange(std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(reply.rfind("HTTP/1.1 404", 0), 0u) << target << "\n" << reply;
        EXPECT_EQ(reply.find("private"), std::string::npos) << target;
    }
    EXPECT_EQ(exchange("GET /" + std::string(3000, 'a') + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                  .rfind("HTTP/1.1 414", 0),
              0u);
    EXPECT_EQ(
        exchange("GET /index.html HTTP/1.1\r\nHost: x\r\nX-Filler: " + std::string(20000, 'a') + "\r\n\r\n")
            .rfind("HTTP/1.1 431", 0),
        0u);
    EXPECT_EQ(client.get(server.baseUrl() + "/").status, 200);
}

}  // namespace
}  // namespace veltrino::server::testing
