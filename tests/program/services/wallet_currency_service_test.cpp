#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/services/WalletCurrencyService.h"
#include "tests/support/FakeHttpClient.h"

namespace veltrino::app {
namespace {

HttpResponse response(int status, std::string body, std::string error = {}) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    r.error = std::move(error);
    return r;
}

TEST(WalletCurrencyService, TellsARefusalFromAFailureSoOnlyFailuresAreSentAgain) {
    struct Case {
        const char* what;
        HttpResponse answer;
        CurrencyReply::Status status;
        std::int64_t balance;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"the new balance", response(200, R"({"balance": 12})"), CurrencyReply::Status::Ok, 12, ""},
        {"a short balance", response(409, R"({"error": "Balance too low"})"), CurrencyReply::Status::Refused,
         0, "Balance too low"},
        {"no session", response(401, R"({"error": "sign in"})"), CurrencyReply::Status::Failed, 0,
         "no valid session"},
        {"a receipt that is not genuine", response(403, "not json"), CurrencyReply::Status::Refused, 0,
         "refused with 403"},
        {"the service failed", response(500, R"({"error": "disk full"})"), CurrencyReply::Status::Failed, 0,
         "no usable answer (HTTP 500)"},
        {"no connection", response(0, "", "Couldn't connect"), CurrencyReply::Status::Failed, 0,
         "Couldn't connect"},
        {"an answer without a balance", response(200, R"({"coins": 3})"), CurrencyReply::Status::Failed, 0,
         "the wallet answered without a balance"},
        {"not JSON", response(200, "<html>"), CurrencyReply::Status::Failed, 0,
         "no usable answer (HTTP 200)"},
    };
    for (const auto& c : cases) {
        support::FakeHttpClient http;
        WalletCurrencyService wallet{http, "http://svc/wallet/", [] { return "tok"; }};
        std::vector<CurrencyReply> replies;
        wallet.spend(3, "key-1", [&](const CurrencyReply& r) { replies.push_back(r); });
        ASSERT_EQ(http.pending.size(), 1U);
        const HttpRequest& sent = http.pending[0].request;
        EXPECT_EQ(sent.url, "http://svc/wallet/spend");
        EXPECT_EQ(nlohmann::json::parse(sent.body), (nlohmann::json{{"amount", 3}, {"key", "key-1"}}));
        EXPECT_NE(std::find(sent.headers.begin(), sent.headers.end(),
                            std::pair<std::string, std::string>{"Authorization", "Bearer tok"}),
                  sent.headers.end());
        http.answerRaw(0, c.answer);
        ASSERT_EQ(replies.size(), 1U) << c.what;
        EXPECT_EQ(replies[0].status, c.status) << c.what;
        EXPECT_EQ(replies[0].balance, c.balance) << c.what;
        EXPECT_EQ(replies[0].reason, c.reason) << c.what;
    }
}

TEST(WalletCurrencyService, WithoutASessionNoAuthorizationIsSent) {
    support::FakeHttpClient http;
    WalletCurrencyService wallet{http, "http://svc/wallet/", [] { return std::string(); }};
    wallet.getBalance([](const CurrencyReply&) {});
    ASSERT_EQ(http.pending.size(), 1U);
    EXPECT_EQ(http.pending[0].request.method, "GET");
    for (const auto& [name, value] : http.pending[0].request.headers) EXPECT_NE(name, "Authorization");
}

TEST(ServiceOrigin, IsTheSchemeAndAuthorityOfTheGateway) {
    EXPECT_EQ(originOf("http://127.0.0.1:8080/serverService/gateway.php/"), "http://127.0.0.1:8080");
    EXPECT_EQ(originOf("https://game.example"), "https://game.example");
}

}  // namespace
}  // namespace veltrino::app
