#pragma once

#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/live/ServerProcess.h"

namespace veltrino::server::testing {

// The real veltrino-graph on a free loopback port, with a people file in which every Facebook id
// the tests use ("1001" ... "9009") is a person, everyone friends with "1001".
class GraphService {
public:
    explicit GraphService(std::vector<std::string> extraArguments = {});

    [[nodiscard]] std::string baseUrl() const { return process_.baseUrl(); }
    [[nodiscard]] int port() const { return process_.port(); }

    // Signs the person in on the sign-in page as a player would and trades the code for a token;
    // throws when any step is refused.
    [[nodiscard]] std::string tokenFor(const std::string& facebookId) const;

    static constexpr const char* kAppId = "123456789012345";
    static constexpr const char* kPassword = "test-password";
    static constexpr const char* kRedirect = "http://127.0.0.1:9/done";

private:
    support::TempFolder folder_;
    ServerProcess process_;
};

std::filesystem::path graphBinary();

// The people file GraphService starts with.
std::string testPeopleJson();

}  // namespace veltrino::server::testing
