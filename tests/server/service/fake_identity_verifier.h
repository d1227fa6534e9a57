/*
 * Answers token lookups from a map filled by the test, and gives no id for a token that was not
 * added first.
 */
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "server/auth/IdentityVerifier.h"

namespace veltrino::server::testing {

// Knows the Facebook id of each access token the test hands out.
class FakeIdentityVerifier : public IdentityVerifier {
public:
    void addToken(const std::string& token, const std::string& fbid) {
        // Both methods take the lock, so a test may add tokens while calls on other threads look
        // them up.
        std::lock_guard lock(mutex_);
        fbidByToken_[token] = fbid;
    }

    std::optional<std::string> facebookIdForToken(std::string_view accessToken) override {
        std::lock_guard lock(mutex_);
        // The map is keyed by string, so the view is copied for the lookup.
        const auto found = fbidByToken_.find(std::string(accessToken));
        if (found == fbidByToken_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> fbidByToken_;
};

}  // namespace veltrino::server::testing
