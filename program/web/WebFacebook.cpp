/*
 * Carries a sign-in across a page load, so its two halves run in different instances of this
 * class. login() keeps a state in the tab and leaves; on the page that comes back, the constructor
 * checks the answer against that state and starts redeeming the code. The result lands in brought_
 * and goes to the logins already waiting, or else to the first one after.
 */
#include "program/web/WebFacebook.h"

#include "engine/core/Trace.h"
#include "program/web/WebPage.h"

namespace veltrino::app {

WebFacebook::WebFacebook(HttpClient& http, engine::TimerQueue& timers, ProfileStore& store,
                         AlertDialogs& dialogs, WebPage& page, Settings settings)
    : GraphFacebook(http, timers, store, dialogs, std::move(settings)), page_(page) {
    url::Fields fields = page_.query();
    if (fields.count("state") == 0 && fields.count("code") == 0 && fields.count("error") == 0) return;
    // Done before the state is checked, so an ignored answer leaves the address too; fields is a
    // copy and keeps its values.
    page_.forgetQuery({"state", "code", "error", "error_reason", "error_description"});
    const std::string expected = page_.kept(kStateName);
    page_.keep(kStateName, "");
    // Without the empty test, an answer lacking a state would match a tab that kept none.
    if (expected.empty() || fields["state"] != expected) {
        // Not the answer to this tab's request (an old address, or a link someone made).
        engine::trace("Facebook login: a return with another state was ignored");
        return;
    }
    returned_ = true;
    if (!fields["error"].empty()) {
        brought_ = {FacebookLogin::Outcome::Cancelled, fields["error"]};
        return;
    }
    if (fields["code"].empty() || !isSupported()) {
        brought_ = {FacebookLogin::Outcome::Failed, "the sign-in page gave no code"};
        return;
    }
    // Set before redeem(), because the callback drops its answer while this is false.
    redeeming_ = true;
    redeem(fields["code"], page_.address(),
           [this, alive = alive()](const std::string& token, const std::string& problem) {
               // alive is tested first: once the object is gone, redeeming_ can't be read. If
               // cancelLogin() cleared redeeming_, the late token is not kept.
               if (alive.expired() || !redeeming_) return;
               redeeming_ = false;
               if (!token.empty()) keepToken(token);
               finish(token.empty() ? FacebookLogin{FacebookLogin::Outcome::Failed, problem}
                                    : FacebookLogin{FacebookLogin::Outcome::LoggedIn, {}});
           });
}

void WebFacebook::login(const std::vector<std::string>& readPermissions,
                        std::function<void(const FacebookLogin&)> done) {
    if (!isSupported())
        return later(std::move(done), FacebookLogin{FacebookLogin::Outcome::Failed, "no Graph service set"});
    if (redeeming_) {
        waiting_.push_back(std::move(done));
        return;
    }
    if (returned_) {
        // The first login after the return gets its answer; a later one signs in anew.
        returned_ = false;
        if (!brought_.error.empty()) engine::trace("Facebook login: " + brought_.error);
        return later(std::move(done), brought_);
    }
    // On this path done is not called, as the game ends with the page.
    const std::string state = signInState();
    page_.keep(kStateName, state);
    engine::trace("Facebook login: leaving for the sign-in page");
    page_.leaveFor(signInPage(readPermissions, page_.address(), state));
}

void WebFacebook::finish(const FacebookLogin& result) {
    brought_ = result;
    // With nobody waiting, returned_ stays set and the next login() takes brought_.
    if (waiting_.empty()) return;
    returned_ = false;
    if (!result.error.empty()) engine::trace("Facebook login: " + result.error);
    for (auto& done : std::exchange(waiting_, {})) later(std::move(done), result);
}

void WebFacebook::cancelLogin() {
    const bool wasRedeeming = redeeming_;
    redeeming_ = false;
    returned_ = false;
    if (wasRedeeming) finish({FacebookLogin::Outcome::Cancelled, "the login was closed"});
}

}  // namespace veltrino::app
