#include "tests/support/live/GraphService.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tests/support/live/HttpClient.h"

namespace veltrino::server::testing {
namespace {

std::vector<std::string> withPeopleFile(const support::TempFolder& folder, std::vector<std::string> extra) {
    const auto file = folder.write("people.json", testPeopleJson());
    std::vector<std::string> arguments{"--people",           file.string(), "--app-id",
                                       GraphService::kAppId, "--password",  GraphService::kPassword};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// Starts at '?' and moves from '&' to '&', comparing the whole name and '=' right after each, so
// "code" is not found inside a longer name. For "/cb?state=s1&code=ab" the second step matches and
// gives "ab". The value is returned still percent-encoded, and a missing name gives an empty
// string.
std::string queryValue(const std::string& address, const std::string& name) {
    const std::string key = name + "=";
    std::size_t at = address.find('?');
    while (at != std::string::npos) {
        if (address.compare(at + 1, key.size(), key) == 0) {
            const std::size_t start = at + 1 + key.size();
            return address.substr(start, address.find('&', start) - start);
        }
        at = address.find('&', at + 1);
    }
    return {};
}

}  // namespace

std::filesystem::path graphBinary() { return VELTRINO_GRAPH_BINARY; }

std::string testPeopleJson() {
    nlohmann::json people = nlohmann::json::array();
    nlohmann::json friendships = nlohmann::json::array();
    // Ids run 1001, 2002 up to 9009, and 1001 is the friend of each of the other eight, who share
    // no friendship among themselves.
    for (int digit = 1; digit <= 9; ++digit) {
        const std::string id = std::to_string(digit * 1001);
        people.push_back({{"id", id},
                          {"name", "Person " + id},
                          {"first_name", "Person"},
                          {"email", "p" + id + "@example.com"}});
        if (digit > 1) friendships.push_back({"1001", id});
    }
    return nlohmann::json{{"people", people}, {"friendships", friendships}}.dump();
}

// The people file is written while process_ is being initialised, so folder_ must be declared
// before process_ in the class.
GraphService::GraphService(std::vector<std::string> extraArguments)
    : process_(graphBinary(), withPeopleFile(folder_, std::move(extraArguments))) {}

std::string GraphService::tokenFor(const std::string& facebookId) const {
    HttpClient http;
    const std::string request =
        std::string("client_id=") + kAppId + "&redirect_uri=" + kRedirect + "&state=s1";
    // The code arrives in the redirect's address, so the client must hand back the 302 itself
    // rather than follow it.
    const HttpResult signedIn = http.post(
        baseUrl() + "/dialog/oauth",
        request + "&login=p" + facebookId + "%40example.com&password=" + kPassword + "&decision=login",
        "application/x-www-form-urlencoded");
    const std::string code = queryValue(signedIn.location, "code");
    if (signedIn.status != 302 || code.empty())
        throw std::runtime_error("sign-in of " + facebookId + " refused");
    const HttpResult token = http.post(baseUrl() + "/oauth/access_token", request + "&code=" + code,
                                       "application/x-www-form-urlencoded");
    // With exceptions off, a body that is not JSON gives a discarded value that contains nothing,
    // and so ends in the error below with the body shown.
    const auto json = nlohmann::json::parse(token.body, nullptr, false);
    if (token.status != 200 || !json.contains("access_token"))
        throw std::runtime_error("no token for " + facebookId + ": " + token.body);
    return json["access_token"].get<std::string>();
}

}  // namespace veltrino::server::testing
