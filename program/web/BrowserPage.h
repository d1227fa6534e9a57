#pragma once

#include "program/web/WebPage.h"

namespace veltrino::app {

// The page through the browser's own objects: its location, history and the tab's session storage.
class BrowserPage final : public WebPage {
public:
    [[nodiscard]] std::string address() const override;
    [[nodiscard]] url::Fields query() const override;
    void forgetQuery(const std::vector<std::string>& names) override;
    void leaveFor(const std::string& address) override;
    void keep(const std::string& name, const std::string& value) override;
    [[nodiscard]] std::string kept(const std::string& name) const override;
};

}  // namespace veltrino::app
