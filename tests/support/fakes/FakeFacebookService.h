#pragma once

#include "app/platform/FacebookService.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace veltrino::support {

// The social service as a test scripts it: logins, Graph requests and feed dialogs are answered
// from queues, in order, on the next answerAll() (never inside the call, as on the device); every
// request is kept.
class FakeFacebookService final : public app::FacebookService {
public:
    struct Request {
        std::string path;
        std::string method;
        app::GraphParameters parameters;
    };

    [[nodiscard]] bool isSupported() const override { return supported; }
    [[nodiscard]] bool isLoggedIn() const override { return !token.empty(); }
    [[nodiscard]] std::string accessToken() const override { return token; }

    void login(const std::vector<std::string>& readPermissions,
               std::function<void(const app::FacebookLogin&)> done) override {
        loginPermissions.push_back(readPermissions);
        app::FacebookLogin outcome;
        if (!logins.empty()) {
            outcome = logins.front();
            logins.pop_front();
        }
        if (outcome.outcome == app::FacebookLogin::Outcome::LoggedIn) token = "token-from-test";
        due_.emplace_back([done = std::move(done), outcome] { done(outcome); });
    }
    [[nodiscard]] bool signInReturned() const override { return returned; }
    void graphRequest(const std::string& path, const std::string& method,
                      const app::GraphParameters& parameters,
                      std::function<void(const app::GraphReply&)> done) override {
        requests.push_back({path, method, parameters});
        app::GraphReply reply;
        reply.problem = app::GraphReply::Problem::NoAnswer;
        if (!graphReplies.empty()) {
            reply = graphReplies.front();
            graphReplies.pop_front();
        }
        due_.emplace_back([done = std::move(done), reply] { done(reply); });
    }
    [[nodiscard]] std::string pictureAddress(const std::string& facebookId) const override {
        return "http://graph.test/" + facebookId + "/picture";
    }
    void closeLogin() override {
        ++closedLogins;
        token.clear();
    }
    void feedDialog(const app::GraphParameters& parameters,
                    std::function<void(const app::FeedResult&)> done) override {
        feeds.push_back(parameters);
        app::FeedResult result;
        if (!feedResults.empty()) {
            result = feedResults.front();
            feedResults.pop_front();
        }
        due_.emplace_back([done = std::move(done), result] { done(result); });
    }

    // Delivers every answer due, in order, answers started meanwhile included.
    void answerAll() {
        while (!due_.empty()) {
            auto next = std::move(due_.front());
            due_.pop_front();
            next();
        }
    }

    static app::GraphReply data(nlohmann::json body) {
        app::GraphReply reply;
        reply.body = std::move(body);
        return reply;
    }

    bool supported = true;
    bool returned = false;  // opened by the sign-in page coming back
    std::string token;
    std::deque<app::FacebookLogin> logins;     // none left: a failed login
    std::deque<app::GraphReply> graphReplies;  // none left: no answer
    std::deque<app::FeedResult> feedResults;   // none left: a failed post
    std::vector<std::vector<std::string>> loginPermissions;
    std::vector<Request> requests;
    std::vector<app::GraphParameters> feeds;
    int closedLogins = 0;

private:
    std::deque<std::function<void()>> due_;
};

}  // namespace veltrino::support
