#include "program/web/WebFacebook.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/helpers/store/ProfileStore.h"
#include "app/platform/AlertDialogs.h"
#include "engine/time/Clock.h"
#include "engine/time/TimerQueue.h"
#include "program/web/WebPage.h"
#include "protocol/url/FormFields.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/TempFolder.h"

namespace veltrino::app {
namespace {

constexpr const char* kPage = "https://game.example/play/";

// The page as a browser tab: its query, its session storage, and where it was sent.
struct FakePage final : WebPage {
    [[nodiscard]] std::string address() const override { return kPage; }
    [[nodiscard]] url::Fields query() const override { return queryFields; }
    void forgetQuery(const std::vector<std::string>& names) override {
        for (const std::string& name : names) queryFields.erase(name);
    }
    void leaveFor(const std::string& address) override { left = address; }
    void keep(const std::string& name, const std::string& value) override { session[name] = value; }
    [[nodiscard]] std::string kept(const std::string& name) const override {
        const auto it = session.find(name);
        return it == session.end() ? std::string() : it->second;
    }

    url::Fields queryFields;
    std::map<std::string, std::string> session;
    std::optional<std::string> left;
};

struct NoDialogs final : AlertDialogs {
    void alert(const std::string&, const std::string&, const std::vector<std::string>&, bool,
               CloseCallback) override {}
    void toast(const std::string&) override {}
};

class WebFacebookTest : public ::testing::Test {
protected:
    std::unique_ptr<WebFacebook> open() {
        return std::make_unique<WebFacebook>(http, timers, store, dialogs, page,
                                             WebFacebook::Settings{"42", "https://graph.example/"});
    }
    std::optional<FacebookLogin> login(WebFacebook& facebook) {
        std::optional<FacebookLogin> result;
        facebook.login({"email"}, [&](const FacebookLogin& login) { result = login; });
        timers.update();
        return result;
    }
    void answerToken(const std::string& body, int status = 200) {
        HttpResponse response;
        response.status = status;
        response.body = body;
        http.answerRaw(0, response);
        timers.update();
    }

    support::TempFolder folder;
    ProfileStore store{folder.path()};
    engine::ManualClock clock;
    engine::TimerQueue timers{clock};
    support::FakeHttpClient http;
    NoDialogs dialogs;
    FakePage page;
};

TEST_F(WebFacebookTest, TheLoginLeavesForTheSignInPageAndItsReturnSignsTheNextLoginIn) {
    auto before = open();
    EXPECT_EQ(login(*before), std::nullopt) << "the page leaves; nothing answers";
    ASSERT_TRUE(page.left);
    const std::string& left = *page.left;
    ASSERT_EQ(left.rfind("https://graph.example/dialog/oauth?", 0), 0u) << left;
    const auto fields = url::parseFields(left.substr(left.find('?') + 1)).value();
    EXPECT_EQ(fields.at("redirect_uri"), kPage);
    EXPECT_EQ(fields.at("client_id"), "42");
    const std::string state = fields.at("state");
    EXPECT_EQ(page.kept(WebFacebook::kStateName), state);

    // The Graph page sends the browser back; a new game starts on the returned page.
    before.reset();
    page.left.reset();
    page.queryFields = {{"code", "c0de"}, {"state", state}};
    auto after = open();
    EXPECT_TRUE(after->signInReturned());
    EXPECT_TRUE(page.queryFields.empty()) << "a reload must not bring the code back";
    EXPECT_EQ(page.kept(WebFacebook::kStateName), "") << "the state answers one return only";
    ASSERT_EQ(http.pending.size(), 1u);
    EXPECT_EQ(http.pending[0].request.url, "https://graph.example/oauth/access_token");
    const auto trade = url::parseFields(http.pending[0].request.body).value();
    EXPECT_EQ(trade.at("code"), "c0de");
    EXPECT_EQ(trade.at("redirect_uri"), kPage);

    // A login while the code is traded waits for the trade, then signs in without leaving again.
    std::optional<FacebookLogin> result;
    after->login({"email"}, [&](const FacebookLogin& login) { result = login; });
    EXPECT_FALSE(result);
    answerToken(R"({"access_token":"t0ken"})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, FacebookLogin::Outcome::LoggedIn);
    EXPECT_EQ(after->accessToken(), "t0ken");
    EXPECT_FALSE(page.left);
}

TEST_F(WebFacebookTest, AReturnThatDoesNotAnswerThisTabsLoginIsNoLogin) {
    struct Case {
        const char* name;
        std::string keptState;
        url::Fields query;
        std::optional<FacebookLogin::Outcome> firstLogin;  // none: it leaves for the sign-in page again
        std::size_t trades;
    };
    for (const Case& c : {
             Case{"another tab's state", "mine", {{"code", "c"}, {"state", "theirs"}}, std::nullopt, 0},
             Case{"no login started here", "", {{"code", "c"}, {"state", "any"}}, std::nullopt, 0},
             Case{"the player cancelled",
                  "s",
                  {{"error", "access_denied"}, {"state", "s"}},
                  FacebookLogin::Outcome::Cancelled,
                  0},
             Case{"no code", "s", {{"state", "s"}}, FacebookLogin::Outcome::Failed, 0},
         }) {
        SCOPED_TRACE(c.name);
        page = FakePage{};
        page.session[WebFacebook::kStateName] = c.keptState;
        page.queryFields = c.query;
        http.pending.clear();
        auto facebook = open();
        EXPECT_EQ(http.pending.size(), c.trades);
        const auto result = login(*facebook);
        EXPECT_EQ(result ? std::optional(result->outcome) : std::nullopt, c.firstLogin);
        EXPECT_EQ(page.left.has_value(), !c.firstLogin.has_value());
        EXPECT_FALSE(facebook->isLoggedIn());
    }
}

TEST_F(WebFacebookTest, ACodeTheServiceRefusesIsAFailedLoginAndNoToken) {
    page.session[WebFacebook::kStateName] = "s";
    page.queryFields = {{"code", "stale"}, {"state", "s"}};
    auto facebook = open();
    answerToken(R"({"error":{"message":"code already used"}})", 400);
    const auto result = login(*facebook);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, FacebookLogin::Outcome::Failed);
    EXPECT_FALSE(facebook->isLoggedIn());
    EXPECT_FALSE(page.left);
    EXPECT_EQ(login(*facebook), std::nullopt) << "the next login signs in anew";
    EXPECT_TRUE(page.left);
}

}  // namespace
}  // namespace veltrino::app
