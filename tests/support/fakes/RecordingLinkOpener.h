#pragma once

#include "engine/platform/LinkOpener.h"

#include <string>
#include <vector>

namespace veltrino::support {

// Keeps every link and share the game handed out, opening nothing. Refuses what the real opener
// refuses (an address without a scheme), and everything while told the device refuses.
class RecordingLinkOpener final : public engine::LinkOpener {
public:
    struct Share {
        std::string subject;
        std::string text;
        std::string chooserTitle;
    };

    bool openUrl(const std::string& url) override {
        urls_.push_back(url);
        return accepting_ && engine::hasUrlScheme(url);
    }
    bool shareText(const std::string& subject, const std::string& text,
                   const std::string& chooserTitle) override {
        shares_.push_back({subject, text, chooserTitle});
        return accepting_;
    }

    [[nodiscard]] const std::vector<std::string>& urls() const { return urls_; }
    [[nodiscard]] const std::vector<Share>& shares() const { return shares_; }
    void setAccepting(bool accepting) { accepting_ = accepting; }

private:
    std::vector<std::string> urls_;
    std::vector<Share> shares_;
    bool accepting_ = true;
};

}  // namespace veltrino::support
