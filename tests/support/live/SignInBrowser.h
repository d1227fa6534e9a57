#pragma once

#include <string>
#include <thread>
#include <vector>

#include "engine/platform/LinkOpener.h"

namespace veltrino::app::testing {

// Plays the system browser for a sign-in: opening the sign-in address fills in the page's form as
// a player would (or presses cancel), then follows the redirect back to the game's loopback address.
// Runs on its own thread, as a browser would, while the test drives the game's loop.
class SignInBrowser final : public engine::LinkOpener {
public:
    SignInBrowser(std::string login, std::string password)
        : login_(std::move(login)), password_(std::move(password)) {}
    ~SignInBrowser() override;
    SignInBrowser(const SignInBrowser&) = delete;
    SignInBrowser& operator=(const SignInBrowser&) = delete;

    bool cancels = false;

    bool openUrl(const std::string& url) override;
    bool shareText(const std::string&, const std::string&, const std::string&) override { return false; }

    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }

private:
    void signIn(const std::string& page);

    std::string login_;
    std::string password_;
    std::vector<std::string> opened_;
    std::vector<std::thread> tabs_;
};

}  // namespace veltrino::app::testing
