#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "graph/Directory.h"
#include "graph/GraphApi.h"

namespace veltrino::graph {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

constexpr const char* kRedirect = "http://127.0.0.1:4567/signed-in";

class GraphApiTest : public ::testing::Test {
protected:
    GraphApiTest() {
        api.changed = [this](const StateChange&) { ++changes; };
    }

    GraphResponse call(const std::string& method, const std::string& target, const std::string& body = {}) {
        return api.handle(GraphRequest{method, target, body, "application/x-www-form-urlencoded", {}, {}});
    }
    static std::string signInForm(const std::string& extra) {
        return std::string("client_id=42&redirect_uri=") + kRedirect + "&state=st%26te&" + extra;
    }
    static std::string queryValue(const std::string& address, const std::string& name) {
        const auto fields = url::parseFields(address.substr(address.find('?') + 1));
        return fields && fields->contains(name) ? fields->at(name) : "";
    }
    std::string codeFor(const std::string& login) {
        const GraphResponse reply =
            call("POST", "/dialog/oauth", signInForm("login=" + login + "&password=pw&decision=login"));
        return queryValue(reply.location, "code");
    }
    std::string tokenFor(const std::string& login) {
        const GraphResponse reply = call("POST", "/oauth/access_token", signInForm("code=" + codeFor(login)));
        return json::parse(reply.body).value("access_token", "");
    }
    json getJson(const std::string& target, unsigned status = 200) {
        const GraphResponse reply = call("GET", target);
        EXPECT_EQ(reply.status, status) << target << ": " << reply.body;
        return json::parse(reply.body, nullptr, false);
    }

    std::chrono::system_clock::time_point now{std::chrono::seconds(1'800'000'000)};
    Clock clock = [this] { return now; };
    Grants grants{clock, std::chrono::hours(1)};
    Feed feed;
    GraphApi api{defaultDirectory(), grants, feed, GraphSettings{"42", "pw", {}}, clock};
    int changes = 0;
};

TEST_F(GraphApiTest, TheSignInPageIsOnlyForOurAppAndALoopbackRedirect) {
    struct Case {
        std::string query;
        unsigned status;
    };
    const std::string ok = std::string("client_id=42&state=x&redirect_uri=");
    for (const Case& c :
         {Case{ok + kRedirect, 200}, Case{ok + "http://localhost:80/", 200}, Case{ok + "http://[::1]:9", 200},
          Case{ok + "https://example.com/", 400}, Case{ok + "http://127.0.0.1.example.com:80/", 400},
          Case{ok + "http://127.0.0.1:/x", 400}, Case{ok + "http://127.0.0.1@example.com:80/", 400},
          Case{"client_id=43&redirect_uri=" + std::string(kRedirect), 400},
          Case{"redirect_uri=" + std::string(kRedirect), 400}}) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(call("GET", "/dialog/oauth?" + c.query).status, c.status);
        // The form post must apply the same checks as the page, or a right password would send a
        // code to a refused address.
        EXPECT_EQ(call("POST", "/dialog/oauth", c.query + "&login=ada&password=pw&decision=login").status,
                  c.status == 200 ? 302u : 400u);
    }
    const GraphResponse page = call("GET", "/dialog/oauth?" + ok + kRedirect + "&scope=%22%3E%3Cscript%3E");
    EXPECT_NE(page.body.find("type=\"password\""), std::string::npos);
    EXPECT_EQ(page.body.find("<script>"), std::string::npos) << "request fields are escaped in the page";
}

// The game as a web page: the sign-in comes back to the page, and the page calls the API from the browser.
class GraphForPages : public GraphApiTest {
protected:
    GraphApi pages{defaultDirectory(), grants, feed, GraphSettings{"42", "pw", {"http://game.test:8080"}},
                   clock};

    GraphResponse fromPage(const std::string& method, const std::string& target, const std::string& origin,
                           const std::string& body = {}) {
        return pages.handle(
            GraphRequest{method, target, body, "application/x-www-form-urlencoded", {}, origin});
    }
};

TEST_F(GraphForPages, TheSignInRedirectsToAPageOnAListedOriginOnly) {
    struct Case {
        std::string redirect;
        unsigned status;
    };
    for (const Case& c :
         {Case{"http://game.test:8080/", 200}, Case{"http://game.test:8080", 200},
          Case{"http://game.test:8080/?graphBase=x", 200}, Case{kRedirect, 200},
          Case{"http://game.test:8080.elsewhere.test/", 400}, Case{"http://game.test:80801/", 400},
          Case{"https://game.test:8080/", 400}, Case{"http://game.test/", 400},
          Case{"http://game.test:8080@elsewhere.test/", 400}}) {
        SCOPED_TRACE(c.redirect);
        const std::string query = "client_id=42&state=s&redirect_uri=" + url::percentEncode(c.redirect);
        EXPECT_EQ(fromPage("GET", "/dialog/oauth?" + query, "").status, c.status);
        const GraphResponse signedIn =
            fromPage("POST", "/dialog/oauth", "", query + "&login=ada&password=pw&decision=login");
        if (c.status == 200) {
            EXPECT_EQ(signedIn.location.rfind(c.redirect, 0), 0u) << signedIn.location;
        }
    }
    EXPECT_EQ(call("GET", "/dialog/oauth?client_id=42&redirect_uri=http://game.test:8080/").status, 400u)
        << "without the setting only loopback";
}

TEST_F(GraphForPages, PagesOnAListedOriginMayReadTheReplies) {
    const std::string code = [&] {
        const GraphResponse reply =
            fromPage("POST", "/dialog/oauth", "",
                     "client_id=42&redirect_uri=http://game.test:8080/&login=ada&password=pw&decision=login");
        return queryValue(reply.location, "code");
    }();
    const GraphResponse token = fromPage("POST", "/oauth/access_token", "http://game.test:8080",
                                         "client_id=42&redirect_uri=http://game.test:8080/&code=" + code);
    EXPECT_EQ(token.status, 200u) << token.body;
    EXPECT_EQ(token.allowOrigin, "http://game.test:8080");
    const std::string bearer = json::parse(token.body).value("access_token", "");
    EXPECT_EQ(fromPage("GET", "/me?access_token=" + bearer, "http://game.test:8080").allowOrigin,
              "http://game.test:8080");
    EXPECT_EQ(fromPage("GET", "/100001/picture", "http://game.test:8080").allowOrigin,
              "http://game.test:8080");

    const GraphResponse preflight = fromPage("OPTIONS", "/me/friends", "http://game.test:8080");
    EXPECT_EQ(preflight.status, 204u);
    EXPECT_TRUE(preflight.preflight);
    EXPECT_EQ(preflight.allowOrigin, "http://game.test:8080");

    for (const char* other : {"http://elsewhere.test", "http://game.test:8081", "null", ""}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(fromPage("GET", "/me?access_token=" + bearer, other).allowOrigin, "");
        const GraphResponse refused = fromPage("OPTIONS", "/me/friends", other);
        EXPECT_FALSE(refused.preflight);
        EXPECT_NE(refused.status, 204u);
    }
}

TEST_F(GraphApiTest, SigningInRedirectsWithACodeThatBuysOneToken) {
    const GraphResponse wrong =
        call("POST", "/dialog/oauth", signInForm("login=ada&password=nope&decision=login"));
    EXPECT_EQ(wrong.status, 401u);
    EXPECT_TRUE(wrong.location.empty());
    EXPECT_NE(wrong.body.find("do not match"), std::string::npos);

    const GraphResponse cancelled = call("POST", "/dialog/oauth", signInForm("decision=cancel"));
    EXPECT_EQ(cancelled.status, 302u);
    EXPECT_EQ(queryValue(cancelled.location, "error"), "access_denied");
    // A raw & in the redirect would end the value at st, so this shows that the state is encoded
    // on the way out.
    EXPECT_EQ(queryValue(cancelled.location, "state"), "st&te");
    EXPECT_TRUE(queryValue(cancelled.location, "code").empty());

    const GraphResponse ok =
        call("POST", "/dialog/oauth", signInForm("login=ada%40example.com&password=pw&decision=login"));
    ASSERT_EQ(ok.status, 302u);
    EXPECT_EQ(ok.location.rfind(std::string(kRedirect) + "?", 0), 0u) << ok.location;
    EXPECT_EQ(queryValue(ok.location, "state"), "st&te");
    const std::string code = queryValue(ok.location, "code");
    ASSERT_EQ(code.size(), 64u);

    const std::string elsewhere = "client_id=42&redirect_uri=http://127.0.0.1:1/&code=" + code;
    EXPECT_EQ(call("POST", "/oauth/access_token", elsewhere).status, 400u) << "bound to its redirect";
    EXPECT_EQ(call("POST", "/oauth/access_token", signInForm("code=" + code)).status, 400u)
        << "a refused exchange uses the code up";

    const GraphResponse token = call("POST", "/oauth/access_token", signInForm("code=" + codeFor("ada")));
    ASSERT_EQ(token.status, 200u) << token.body;
    EXPECT_TRUE(token.noStore);
    EXPECT_EQ(json::parse(token.body)["token_type"], "bearer");
    // Two codes given out, two refused exchanges and one accepted one add up to a single reported
    // change.
    EXPECT_EQ(changes, 1);
}

TEST_F(GraphApiTest, MeAndFriendsAnswerForTheTokensPerson) {
    const std::string token = tokenFor("ada");
    const json me = getJson("/me?access_token=" + token);
    EXPECT_EQ(me["id"], "100001");
    EXPECT_EQ(me["first_name"], "Ada");
    EXPECT_EQ(me["email"], "ada@example.com");
    EXPECT_EQ(me["username"], "ada");

    const json bearer =
        json::parse(api.handle({"GET", "/me?fields=name", "", "", "Bearer " + token, ""}).body);
    EXPECT_EQ(bearer, (json{{"id", "100001"}, {"name", "Ada Marlow"}}));

    const json friends = getJson("/me/friends?fields=id,name,first_name&access_token=" + token);
    ASSERT_EQ(friends["data"].size(), 5u);
    EXPECT_EQ(friends["data"][0],
              (json{{"id", "100002"}, {"name", "Bruno Keller"}, {"first_name", "Bruno"}}));

    EXPECT_EQ(getJson("/me/friends?access_token=" + tokenFor("luis%40example.com"))["data"].size(), 2u);
}

TEST_F(GraphApiTest, TokenProblemsAreTokenErrorsThatSayWhy) {
    const std::string revoked = tokenFor("ada");
    const std::string expiring = tokenFor("bruno");
    EXPECT_EQ(api.handle({"DELETE", "/me/permissions?access_token=" + revoked, "", "", "", ""}).status, 200u);
    now += std::chrono::minutes(30);
    const std::string fresh = tokenFor("bruno");
    now += std::chrono::minutes(31);

    struct Case {
        std::string token;
        const char* reason;
    };
    for (const Case& c : {Case{revoked, "revoked"}, Case{expiring, "expired"}, Case{"f00d", "invalid"},
                          Case{"", "invalid"}}) {
        SCOPED_TRACE(c.reason);
        const json error = getJson("/me/friends?access_token=" + c.token, 400)["error"];
        EXPECT_EQ(error["code"], 190);
        EXPECT_EQ(error["reason"], c.reason);
    }
    EXPECT_EQ(getJson("/me?access_token=" + fresh)["id"], "100002");
}

TEST_F(GraphApiTest, TheTokenDebugCallSaysWhichAppAndPersonATokenIsFor) {
    const std::string ours = tokenFor("ada");
    // A token another app got for Bruno (this service's sign-in page only serves app 42).
    const std::string theirs = *grants.redeem(grants.issueCode("100002", "77", kRedirect), "77", kRedirect);
    const std::string revoked = tokenFor("chiara");
    EXPECT_EQ(api.handle({"DELETE", "/me/permissions?access_token=" + revoked, "", "", "", ""}).status, 200u);

    const json valid = getJson("/debug_token?input_token=" + ours)["data"];
    EXPECT_EQ(valid["is_valid"], true);
    EXPECT_EQ(valid["app_id"], "42");
    EXPECT_EQ(valid["user_id"], "100001");
    const json other = getJson("/debug_token?input_token=" + theirs)["data"];
    EXPECT_EQ(other["app_id"], "77");
    EXPECT_EQ(other["user_id"], "100002");

    for (const std::string& unusable : {revoked, std::string("f00d")}) {
        const json data = getJson("/debug_token?input_token=" + unusable)["data"];
        EXPECT_EQ(data["is_valid"], false) << unusable;
        EXPECT_FALSE(data.contains("user_id")) << unusable;
        EXPECT_EQ(data["error"]["code"], 190) << unusable;
    }
    EXPECT_EQ(getJson("/debug_token?input_token=" + revoked)["data"]["app_id"], "42");
    EXPECT_EQ(getJson("/debug_token", 400)["error"]["code"], 100);
}

TEST_F(GraphApiTest, FeedPostsGoToOwnOrFriendsWallsAndAreListedForBoth) {
    const std::string ada = tokenFor("ada");
    const std::string post =
        "access_token=" + ada +
        "&name=Veltrino&link=http%3A%2F%2Fgame&caption=Get+your+beats+on%21&description=hi"
        "&secret=dropped";
    const GraphResponse toBruno = call("POST", "/me/feed", post + "&to=100002");
    ASSERT_EQ(toBruno.status, 200u) << toBruno.body;
    EXPECT_EQ(call("POST", "/me/feed", post).status, 200u);
    EXPECT_EQ(call("POST", "/100012/feed", post).status, 400u) << "Luis is not Ada's friend";
    EXPECT_EQ(call("POST", "/me/feed", "access_token=" + ada).status, 400u) << "nothing to post";

    const json brunos = getJson("/me/feed?access_token=" + tokenFor("bruno"))["data"];
    ASSERT_EQ(brunos.size(), 1u);
    EXPECT_EQ(brunos[0]["id"], json::parse(toBruno.body)["id"]);
    EXPECT_EQ(brunos[0]["from"]["id"], "100001");
    EXPECT_EQ(brunos[0]["caption"], "Get your beats on!");
    EXPECT_EQ(brunos[0]["link"], "http://game");
    EXPECT_FALSE(brunos[0].contains("secret"));
    // Ada sees her post on Bruno's wall and the one on her own; the two refused posts left nothing
    // behind.
    EXPECT_EQ(getJson("/me/feed?access_token=" + ada)["data"].size(), 2u);
}

TEST_F(GraphApiTest, PicturesArePngsPerPersonAndNobodyElse) {
    const GraphResponse ada = call("GET", "/100001/picture");
    ASSERT_EQ(ada.status, 200u);
    EXPECT_EQ(ada.contentType, "image/png");
    EXPECT_EQ(ada.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(call("GET", "/100001/picture?type=large").body, ada.body);
    EXPECT_NE(call("GET", "/100002/picture").body, ada.body);
    EXPECT_EQ(call("GET", "/999/picture").status, 404u);
    EXPECT_EQ(call("GET", "/../picture").status, 404u);
}

TEST_F(GraphApiTest, TheGamesLinkPagesAreServedWithoutATokenAndNoOtherPage) {
    for (const char* page : {"facebook", "twitter", "app-store", "google-play", "more-games"}) {
        const GraphResponse shown = call("GET", std::string("/pages/") + page);
        EXPECT_EQ(shown.status, 200u) << page;
        EXPECT_THAT(shown.contentType, HasSubstr("text/html")) << page;
        EXPECT_THAT(shown.body, HasSubstr("Veltrino")) << page;
    }
    EXPECT_EQ(call("GET", "/pages/nothing").status, 404u);
    EXPECT_EQ(call("GET", "/pages/").status, 404u);
}

TEST_F(GraphApiTest, MalformedRequestsGetClearRefusals) {
    // One escape has digits that are not hex, the other is cut off after one digit; query and form
    // must both refuse them.
    EXPECT_EQ(call("GET", "/me?access_token=%zz").status, 400u);
    EXPECT_EQ(call("POST", "/dialog/oauth", "client_id=%4").status, 400u);
    EXPECT_EQ(call("GET", "/nowhere").status, 404u);
    // The token is good, so the refusal can only be about the method.
    EXPECT_EQ(call("PUT", "/me?access_token=" + tokenFor("ada")).status, 405u);
}

}  // namespace
}  // namespace veltrino::graph
