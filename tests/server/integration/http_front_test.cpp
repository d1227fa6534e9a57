/*
 * Checks the server from outside as a separate process: its routes, its size and connection
 * limits, its handling of raw HTTP, and how it starts or fails to start. Ordinary requests go
 * through HttpClient, while malformed, oversized-header, pipelined or half-sent ones are written
 * byte for byte through RawConnection. Start-up tests use ServerProcess when the server should
 * come up and runToEnd when it should exit, and then judge the exit code and output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/live/HttpClient.h"
#include "tests/support/live/RawConnection.h"
#include "tests/support/live/ServerProcess.h"

namespace veltrino::server::testing {
namespace {

class HttpFront : public ::testing::Test {
protected:
    // Declared before the server, whose database lies in it, so the folder exists first and is
    // removed only after the server object is gone.
    support::TempFolder folder;
    ServerProcess server{{"--db", sqliteIn(folder.path())}};
    HttpClient client;
};

TEST_F(HttpFront, HealthAnswersOkWhenTheStoreWorks) {
    const HttpResult health = client.get(server.baseUrl() + "/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "ok\n");
}

TEST_F(HttpFront, RoutesUnknownPathsAndWrongMethods) {
    struct Case {
        const char* method;
        const char* path;
        long status;
    };
    // An unknown path gives 404 whatever the method, and a known path with the wrong method gives
    // 405. The gateway is known with and without its trailing slash, but "/health/" is not the
    // same as "/health".
    const Case cases[] = {
        {"GET", "/", 404},
        {"GET", "/serverService/gateway.php/extra", 404},
        {"POST", "/health/", 404},
        {"GET", "/serverService/gateway.php/", 405},
        {"PUT", "/serverService/gateway.php", 405},
        {"POST", "/health", 405},
        {"DELETE", "/health", 405},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const HttpResult result = std::string(c.method) == "GET"
                                      ? client.get(server.baseUrl() + c.path)
                                      : client.request(c.method, server.baseUrl() + c.path, "x");
        EXPECT_EQ(result.status, c.status);
    }
    EXPECT_EQ(client.get(server.baseUrl() + "/health?probe=1").status, 200)
        << "a query string changes no route";
}

TEST_F(HttpFront, RefusesOversizedBodiesAndKeepsServing) {
    // 1048577 bytes, one more than 1 MiB: the smallest body beyond that size must already be
    // refused.
    const std::string huge(1024 * 1024 + 1, '\0');
    const HttpResult refused = client.post(server.baseUrl() + "/serverService/gateway.php/", huge);
    EXPECT_EQ(refused.status, 413);
    EXPECT_NE(refused.body.find("larger than"), std::string::npos) << refused.body;
    EXPECT_EQ(client.get(server.baseUrl() + "/health").status, 200);
}

TEST_F(HttpFront, AnswersMalformedHttpWith400) {
    RawConnection connection(server.port());
    connection.send("NOT HTTP AT ALL\r\n\r\n");
    const std::string reply = connection.readUntilClosed();
    // rfind with position 0 can match only at the very start, so comparing with 0 makes this a
    // prefix test.
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply;
    EXPECT_EQ(client.get(server.baseUrl() + "/health").status, 200);
}

TEST_F(HttpFront, RefusesOversizedHeaders) {
    RawConnection connection(server.port());
    // Apart from its 20000-byte filler this is the request that normally gets 200, so only the
    // header size can bring the 431.
    connection.send("GET /health HTTP/1.1\r\nHost: x\r\nX-Filler: " + std::string(20000, 'a') + "\r\n\r\n");
    EXPECT_EQ(connection.readUntilClosed().rfind("HTTP/1.1 431", 0), 0u);
}

TEST_F(HttpFront, ServesSeveralRequestsOnOneConnection) {
    RawConnection connection(server.port());
    // Both requests go out in one write, before any reply is read. Their answers differ, "ok" and
    // "not found", so the two reads below also prove that replies come back in the order of the
    // requests.
    connection.send("GET /health HTTP/1.1\r\nHost: x\r\n\r\nGET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_NE(connection.readUntil("ok\n").find("HTTP/1.1 200"), std::string::npos);
    EXPECT_NE(connection.readUntil("not found\n").find("HTTP/1.1 404"), std::string::npos);
    // Sent on the same connection, which shows that the 404 before it did not end it; only the
    // explicit close does.
    connection.send("GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string last = connection.readUntilClosed();
    EXPECT_NE(last.find("HTTP/1.1 200"), std::string::npos);
    EXPECT_NE(last.find("Connection: close"), std::string::npos);
}

TEST_F(HttpFront, AnswersExpectContinueBeforeTheBodyIsSent) {
    RawConnection connection(server.port());
    connection.send("POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n");
    // No body byte has been sent yet, so the server must send this interim reply on its own.
    // Waiting for the whole of it before sending the body is the point of the test.
    EXPECT_EQ(connection.readUntil("\r\n\r\n"), "HTTP/1.1 100 Continue\r\n\r\n");
    connection.send("hello");
    // The five bytes of "hello" complete the announced length, and the final answer is 405 because
    // /health takes no POST.
    EXPECT_EQ(connection.readUntil("\r\n").rfind("HTTP/1.1 405", 0), 0u);
}

TEST(ServerLimits, RefusesConnectionsBeyondTheLimitAndClosesIdleOnes) {
    support::TempFolder folder;
    ServerProcess server{
        {"--db", sqliteIn(folder.path()), "--max-connections", "2", "--header-timeout", "1"}};
    // The order matters: the first two fill both slots without sending a request, so neither is a
    // kept-alive connection that could be closed to make room, and the third has to be refused.
    // The one-second header timeout then ends the two silent ones.
    RawConnection first(server.port());
    RawConnection second(server.port());
    RawConnection third(server.port());
    EXPECT_EQ(third.readUntilClosed().rfind("HTTP/1.1 503", 0), 0u);
    // An idle connection is closed by the server without a word.
    EXPECT_EQ(first.readUntilClosed(), "");
    EXPECT_EQ(second.readUntilClosed(), "");
}

TEST(ServerStartUp, FailsClearlyWhenThePortIsTaken) {
    support::TempFolder folder;
    ServerProcess first{{"--db", "sqlite:" + (folder.path() / "a.sqlite").string()}};
    // The second server gets a database file of its own, so the port is the only thing the two can
    // clash over.
    const Finished second = runToEnd({"--listen", "127.0.0.1:" + std::to_string(first.port()), "--db",
                                      "sqlite:" + (folder.path() / "b.sqlite").string()});
    EXPECT_EQ(second.exitCode, 4);
    EXPECT_NE(second.output.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())),
              std::string::npos)
        << second.output;
}

TEST(ServerStartUp, FailsClearlyWhenTheDatabaseCannotBeOpened) {
    support::TempFolder folder;
    // The file exists and can be read but has no SQLite header. SQLite notices that only when it
    // first reads the file, not when the handle is opened.
    const auto notADatabase = folder.write("garbage.sqlite", std::string(4096, 'x'));
    // Port 0 lets the system pick a free one, which rules out the port as the cause of the
    // failure.
    const Finished run = runToEnd({"--listen", "127.0.0.1:0", "--db", "sqlite:" + notADatabase.string()});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("cannot open the database"), std::string::npos) << run.output;
}

TEST(ServerStartUp, RejectsBadSettingsBeforeStarting) {
    const char* bad[][2] = {{"--listen", "nowhere"},
                            {"--db", "postgres:somewhere"},
                            {"--threads", "0"},
                            {"--drain-timeout", "-1"},
                            {"--web-root", "/nonexistent/veltrino-page"}};
    for (const auto& setting : bad) {
        SCOPED_TRACE(std::string(setting[0]) + " " + setting[1]);
        const Finished run = runToEnd({setting[0], setting[1]});
        EXPECT_NE(run.exitCode, 0);
        // The missing "listening on" line shows that the bad value stopped the server before it
        // took any connection.
        EXPECT_EQ(run.output.find("listening on"), std::string::npos) << run.output;
    }
}

TEST(ServerStartUp, ReadsTheSettingsFileAndLetsTheCommandLineWin) {
    support::TempFolder folder;
    // The file's port 1 must lose to the command line, while its db has no rival there and must be
    // used; the two checks at the end cover one each.
    const auto settings =
        folder.write("server.conf", "# test settings\nlisten = 127.0.0.1:1\ndb = sqlite:" +
                                        (folder.path() / "from-file.sqlite").string() + "\n");
    ServerProcess server{{"--config", settings.string()}};  // its --listen 127.0.0.1:0 wins over the file
    HttpClient client;
    EXPECT_EQ(client.get(server.baseUrl() + "/health").status, 200);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "from-file.sqlite"));
}

// Every name in the shipped example is one the service knows (an unknown one stops it at start).
TEST(ServerStartUp, AcceptsTheExampleSettingsFile) {
    support::TempFolder folder;
    const std::string example = std::string(VELTRINO_SOURCE_DIR) + "/server/veltrino-server.conf.example";
    // The database and push key are pointed into the temporary folder, so the test does not use
    // the locations that the example may name for them.
    ServerProcess server{
        {"--config", example, "--db", sqliteIn(folder.path()), "--push-key", (folder / "push.key").string()}};
    EXPECT_EQ(HttpClient().get(server.baseUrl() + "/health").status, 200);
}

}  // namespace
}  // namespace veltrino::server::testing
