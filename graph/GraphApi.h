#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graph/Feed.h"
#include "graph/FormText.h"
#include "graph/Grants.h"
#include "graph/Person.h"

namespace veltrino::graph {

struct GraphRequest {
    std::string method;  // "GET", "POST", "DELETE"
    std::string target;  // path and query
    std::string body;    // a form body for POST
    std::string contentType;
    std::string authorization;  // the Authorization header, if any
    std::string origin;         // the Origin header of a page's cross-origin call, if any
};

struct GraphResponse {
    unsigned status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string location;     // for redirects
    bool noStore = false;     // replies that carry a token or a code are never cached
    std::string allowOrigin;  // a listed page's origin, which may read this reply (CORS)
    bool preflight = false;   // the answer to a page's preflight: the methods and headers it may use
};

struct StateChange {
    std::vector<std::string> tokens;  // as Grants now holds them
    const Post* post = nullptr;
};

struct GraphSettings {
    std::string appId;     // empty: any app id is accepted
    std::string password;  // what every person signs in with on this local service
    // Origins of the game's web pages ("http://127.0.0.1:8080"): the sign-in may redirect back to a page
    // there, and those pages may call the API from the browser.
    std::vector<std::string> webOrigins;
};

// The imitated service as a function from request to reply: the sign-in page and its redirect, the
// code-for-token exchange, the token debug call, "me", "me/friends", pictures, the feed and token revocation.
class GraphApi {
public:
    GraphApi(Directory directory, Grants& grants, Feed& feed, GraphSettings settings, Clock clock);

    GraphResponse handle(const GraphRequest& request);

    // Called after a change worth keeping: the tokens issued or revoked, or the post made.
    std::function<void(const StateChange&)> changed;

private:
    GraphResponse route(const GraphRequest& request);
    [[nodiscard]] bool redirectAllowed(const std::string& address) const;
    [[nodiscard]] bool listedOrigin(const std::string& origin) const;
    GraphResponse signInPage(const Fields& query);
    GraphResponse signIn(const Fields& form);
    GraphResponse exchange(const Fields& form);
    GraphResponse me(const Person& person, const Fields& query) const;
    GraphResponse friends(const Person& person, const Fields& query) const;
    GraphResponse post(const Person& person, const std::string& wall, const Fields& form);
    GraphResponse feedOf(const Person& person) const;
    GraphResponse revoke(const std::string& token);
    GraphResponse debugToken(const Fields& query) const;
    GraphResponse withPerson(const GraphRequest& request, const std::string& path, const Fields& fields);
    [[nodiscard]] bool passwordMatches(const std::string& typed) const;
    void noteChange(const StateChange& change) const;

    Directory directory_;
    Grants& grants_;
    Feed& feed_;
    GraphSettings settings_;
    Clock clock_;
};

}  // namespace veltrino::graph
