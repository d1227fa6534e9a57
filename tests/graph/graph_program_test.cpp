/*
 * Tests the Graph program from outside, through its HTTP answers, its exit code and its output. A
 * GraphService supplies a base URL, a port and tokens for known people. Requests go through
 * HttpClient, or through RawConnection where the exact status line and headers matter. Runs that
 * are meant to fail at start go through runToEnd instead, which hands back the exit code and the
 * output. Two services in one test share nothing but the file named by --state.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"
#include "tests/support/live/GraphService.h"
#include "tests/support/live/HttpClient.h"
#include "tests/support/live/RawConnection.h"

namespace veltrino::server::testing {
namespace {

using nlohmann::json;

TEST(GraphProgram, SignInMeFriendsPicturesAndFeedOverHttp) {
    const GraphService graph;
    HttpClient http;
    // The dialog page is only fetched and searched for its password field; the token used below
    // comes from tokenFor, not from submitting this page.
    const std::string page = http.get(graph.baseUrl() + "/dialog/oauth?client_id=" + GraphService::kAppId +
                                      "&redirect_uri=" + GraphService::kRedirect + "&state=x&scope=email")
                                 .body;
    EXPECT_NE(page.find("name=\"password\""), std::string::npos);

    const std::string token = graph.tokenFor("1001");
    const json me = json::parse(http.get(graph.baseUrl() + "/me?access_token=" + token).body);
    EXPECT_EQ(me["id"], "1001");
    EXPECT_EQ(me["email"], "p1001@example.com");
    const json friends = json::parse(
        http.get(graph.baseUrl() + "/me/friends?fields=id,name,first_name&access_token=" + token).body);
    EXPECT_EQ(friends["data"].size(), 8u);

    // No access_token is sent here: a person's picture is served without one.
    const HttpResult picture = http.get(graph.baseUrl() + "/2002/picture");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    // A PNG begins with the byte 0x89 and then the letters PNG, so the check skips byte 0 and
    // compares bytes 1 to 3.
    EXPECT_EQ(picture.body.substr(1, 3), "PNG");

    // 1001 posts to 2002, so the post has to turn up in the feed that is read with 2002's own
    // token below.
    const HttpResult posted = http.post(graph.baseUrl() + "/me/feed",
                                        "access_token=" + token + "&to=2002&name=Veltrino&description=hello",
                                        "application/x-www-form-urlencoded");
    EXPECT_EQ(posted.status, 200) << posted.body;
    const json feed =
        json::parse(http.get(graph.baseUrl() + "/me/feed?access_token=" + graph.tokenFor("2002")).body);
    // The size must be settled before element 0 is read: operator[] on a const json array does no
    // bounds check.
    ASSERT_EQ(feed["data"].size(), 1u);
    EXPECT_EQ(feed["data"][0]["description"], "hello");
}

TEST(GraphProgram, TokensAndPostsOutliveARestartWhenAStateFileIsGiven) {
    const support::TempFolder folder;
    const std::string state = (folder.path() / "graph-state.json").string();
    // Declared outside the block because the second service must accept the very token that the
    // first one gave out.
    std::string token;
    {
        const GraphService first({"--state", state});
        token = first.tokenFor("3003");
        HttpClient http;
        ASSERT_EQ(http.post(first.baseUrl() + "/me/feed", "access_token=" + token + "&message=kept",
                            "application/x-www-form-urlencoded")
                      .status,
                  200);
    }
    // The first service is destroyed by now, so what this one knows about the token and the post
    // came from the file.
    const GraphService second({"--state", state});
    HttpClient http;
    EXPECT_EQ(json::parse(http.get(second.baseUrl() + "/me?access_token=" + token).body)["id"], "3003");
    EXPECT_EQ(
        json::parse(http.get(second.baseUrl() + "/me/feed?access_token=" + token).body)["data"][0]["message"],
        "kept");
    // The file holds access tokens, so other users must not be able to read it. The mask leaves
    // just that one permission bit; the group's bits are not checked.
    EXPECT_EQ(std::filesystem::status(state).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
}

TEST(GraphProgram, ABadPeopleOrStateFileStopsItAtStartWithTheReason) {
    const support::TempFolder folder;
    // Valid JSON whose single person lacks a first_name, so the message has to give the index, 0,
    // as well as the field.
    folder.write("people.json", R"({"people": [{"id": "1", "name": "A"}]})");
    folder.write("state.json", "not json");
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    for (const Case& c :
         {Case{{"--people", (folder.path() / "people.json").string()}, "person 0 has no \"first_name\""},
          Case{{"--state", (folder.path() / "state.json").string()}, "not a state file"}}) {
        SCOPED_TRACE(c.says);
        // Port 0 lets the system choose a free port, so a port already in use cannot be what stops
        // the program.
        std::vector<std::string> arguments{"--listen", "127.0.0.1:0"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Finished run = runToEnd(graphBinary(), arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST(GraphProgram, AnswersAWebPagesCrossOriginCallsForItsOriginOnly) {
    const GraphService graph({"--web-origin", "http://127.0.0.1:8080"});
    // Reads up to the blank line that ends the headers, which is enough because the checks look at
    // the status line and headers only. Each exchange has its own connection, so the rest of one
    // reply cannot run into the next.
    const auto exchange = [&](const std::string& request) {
        RawConnection connection(graph.port());
        connection.send(request);
        return connection.readUntil("\r\n\r\n");
    };
    // The request a browser sends ahead of a cross-origin GET that carries an Authorization
    // header; without a fitting answer it would not send the GET itself.
    const std::string preflight = exchange(
        "OPTIONS /me/friends HTTP/1.1\r\nHost: x\r\nOrigin: http://127.0.0.1:8080\r\n"
        "Access-Control-Request-Method: GET\r\nAccess-Control-Request-Headers: authorization\r\n\r\n");
    // rfind with position 0 can match at index 0 only, so this reads as "starts with".
    EXPECT_EQ(preflight.rfind("HTTP/1.1 204", 0), 0u) << preflight;
    EXPECT_NE(preflight.find("Access-Control-Allow-Origin: http://127.0.0.1:8080\r\n"), std::string::npos);
    EXPECT_NE(preflight.find("Access-Control-Allow-Headers: Authorization, Content-Type\r\n"),
              std::string::npos);

    const std::string picture =
        exchange("GET /1001/picture HTTP/1.1\r\nHost: x\r\nOrigin: http://127.0.0.1:8080\r\n\r\n");
    EXPECT_NE(picture.find("Access-Control-Allow-Origin: http://127.0.0.1:8080\r\n"), std::string::npos);
    // Same host but another port, which makes it a different origin: the header has to be absent,
    // and the reply itself is not judged.
    const std::string other =
        exchange("GET /1001/picture HTTP/1.1\r\nHost: x\r\nOrigin: http://127.0.0.1:9999\r\n\r\n");
    EXPECT_EQ(other.find("Access-Control-Allow-Origin"), std::string::npos) << other;

    // Each value breaks the form in its own way: a path after the port, a scheme other than http,
    // and no scheme at all.
    for (const char* bad : {"http://127.0.0.1:8080/page", "ftp://127.0.0.1", "127.0.0.1:8080"}) {
        const Finished run = runToEnd(graphBinary(), {"--listen", "127.0.0.1:0", "--web-origin", bad});
        EXPECT_NE(run.exitCode, 0) << bad;
        EXPECT_NE(run.output.find("an origin is scheme://host[:port]"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace veltrino::server::testing
