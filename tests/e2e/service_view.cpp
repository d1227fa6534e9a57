/*
 * Reads what the game service stores by making its remote calls and picking values out of the
 * replies. signIn comes before the games, account and wallet queries, because it sets the uid and
 * the bearer header they send. Looking up a user by name needs no signIn, since a second client
 * with its own session does it.
 */
#include "tests/e2e/service_view.h"

#include "protocol/amf/Reading.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace veltrino::e2e {

std::int64_t ServiceView::signIn(const std::string& email, const std::string& password) {
    const amf::Value reply = client_.result("loginWithEmailFunction", {email, password});
    // A reply that is not an array, is empty or holds no readable id gives 0, which also replaces
    // the uid of an earlier sign-in.
    uid_ = reply.isArray() && reply.size() > 0 ? amf::readId(reply[0]).value_or(0) : 0;
    wallet_.extraHeaders = {"Authorization: Bearer " + client_.session.value_or("")};
    return uid_;
}

amf::Value ServiceView::userNamed(const std::string& username) {
    // Looking an account up needs a session: the view has one of its own for it.
    if (!observer_.session)
        observer_.result("createUserAccount", {"observer", "observer@example.invalid", "look-only"});
    const amf::Value users = observer_.result("getUserInfoByUsername", {username});
    return users.isArray() && users.size() > 0 ? users[0] : amf::Value();
}

amf::Value ServiceView::games() { return client_.result("checkIn", {uid_, ""})[0]; }

amf::Value ServiceView::account() { return client_.result("checkIn", {uid_, ""})[1][0]; }

std::int64_t ServiceView::walletBalance() {
    const auto reply = wallet_.get(base_ + "/wallet/balance");
    if (reply.status != 200)
        throw std::runtime_error("the wallet answered " + std::to_string(reply.status) + ": " + reply.body);
    return nlohmann::json::parse(reply.body).at("balance").get<std::int64_t>();
}

}  // namespace veltrino::e2e
