/*
 * Signs in through the system browser, with at most one login pending at a time. login() opens the
 * loopback socket and the sign-in page, poll() waits for the browser's redirect and hands its code
 * to redeem(), and finishLogin() ends a pending login, whatever the outcome. An attempt that fails
 * before the page is open reports straight through later() and never becomes pending.
 */
#include "program/desktop/DesktopFacebook.h"

#include "engine/core/Trace.h"
#include "engine/platform/LinkOpener.h"
#include "program/desktop/LoopbackRedirect.h"

namespace veltrino::app {

// Owns all that one login needs, so dropping it also closes the loopback port.
struct DesktopFacebook::PendingLogin {
    std::function<void(const FacebookLogin&)> done;
    std::unique_ptr<LoopbackRedirect> redirect;
    std::string state;
    engine::TimerHandle timeout;
    bool redeeming = false;
};

DesktopFacebook::DesktopFacebook(HttpClient& http, engine::TimerQueue& timers, ProfileStore& store,
                                 engine::LinkOpener& links, AlertDialogs& dialogs, Settings settings)
    : GraphFacebook(http, timers, store, dialogs, std::move(settings)), links_(links) {}

DesktopFacebook::~DesktopFacebook() {
    // The timer's callback would otherwise outlive the login it is meant to end.
    if (pending_) pending_->timeout.cancel();
}

void DesktopFacebook::login(const std::vector<std::string>& readPermissions,
                            std::function<void(const FacebookLogin&)> done) {
    // The older caller still gets an answer, and its port and timer are gone before the new login
    // makes its own.
    if (pending_) finishLogin({FacebookLogin::Outcome::Cancelled, "a newer login took over"});
    if (!isSupported())
        return later(std::move(done), FacebookLogin{FacebookLogin::Outcome::Failed, "no Graph service set"});
    auto pending = std::make_unique<PendingLogin>();
    pending->done = std::move(done);
    try {
        pending->redirect = std::make_unique<LoopbackRedirect>();
    } catch (const std::exception& e) {
        return later(std::move(pending->done), FacebookLogin{FacebookLogin::Outcome::Failed, e.what()});
    }
    pending->state = signInState();
    if (!links_.openUrl(signInPage(readPermissions, pending->redirect->address(), pending->state))) {
        return later(std::move(pending->done),
                     FacebookLogin{FacebookLogin::Outcome::Failed, "no browser to sign in with"});
    }
    pending->timeout = timers().start(settings().loginTimeoutSeconds, [this, alive = alive()] {
        if (!alive.expired())
            finishLogin({FacebookLogin::Outcome::Failed, "the sign-in page did not come back"});
    });
    // Set last, so the early returns above leave no half-made login for poll() to find.
    pending_ = std::move(pending);
}

void DesktopFacebook::poll() {
    if (!pending_ || pending_->redeeming) return;
    auto fields = pending_->redirect->poll();
    if (!fields) return;
    // Checked before error and code, so a stray redirect can neither cancel nor complete the
    // login. A missing field reads as empty here.
    if ((*fields)["state"] != pending_->state) {
        // Not the answer to our request (a stale tab, or another program): keep waiting for ours.
        engine::trace("Facebook login: a redirect with another state was ignored");
        return;
    }
    if (!(*fields)["error"].empty())
        return finishLogin({FacebookLogin::Outcome::Cancelled, (*fields)["error"]});
    if ((*fields)["code"].empty())
        return finishLogin({FacebookLogin::Outcome::Failed, "the sign-in page gave no code"});
    // Stops poll() from reading the socket again, so a reloaded page cannot redeem twice. The
    // timeout keeps running meanwhile.
    pending_->redeeming = true;
    redeem((*fields)["code"], pending_->redirect->address(),
           [this, alive = alive()](const std::string& token, const std::string& problem) {
               // alive is tested first because pending_ belongs to this object. An empty pending_
               // means the login ended, by timeout for example, before the answer came.
               if (alive.expired() || !pending_) return;
               if (token.empty()) return finishLogin({FacebookLogin::Outcome::Failed, problem});
               keepToken(token);
               finishLogin({FacebookLogin::Outcome::LoggedIn, {}});
           });
}

void DesktopFacebook::cancelLogin() {
    if (pending_) finishLogin({FacebookLogin::Outcome::Cancelled, "the login was closed"});
}

// Needs a pending login, which callers make sure of. pending_ is emptied first, so the object is
// ready for another login by the time done is called.
void DesktopFacebook::finishLogin(FacebookLogin result) {
    std::unique_ptr<PendingLogin> pending = std::move(pending_);
    pending->timeout.cancel();
    if (!result.error.empty()) engine::trace("Facebook login: " + result.error);
    later(std::move(pending->done), std::move(result));
}

}  // namespace veltrino::app
