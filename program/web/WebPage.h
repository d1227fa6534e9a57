#pragma once

#include <string>
#include <vector>

#include "protocol/url/FormFields.h"

namespace veltrino::app {

// The page the game runs in, as its sign-in sees it: a sign-in leaves the page for the Graph
// service's own page, which sends the browser back to this one with the answer in the query.
class WebPage {
public:
    virtual ~WebPage() = default;

    // The page's address without query or fragment: where the sign-in page sends the browser back.
    [[nodiscard]] virtual std::string address() const = 0;
    // The fields of the query the page was opened with.
    [[nodiscard]] virtual url::Fields query() const = 0;
    // Drops these fields from the address, so a reload does not bring the same answer back.
    virtual void forgetQuery(const std::vector<std::string>& names) = 0;
    // Leaves the page for `address`; the game ends with it.
    virtual void leaveFor(const std::string& address) = 0;
    // A text this browser tab keeps across such a leave and return, empty when there is none.
    virtual void keep(const std::string& name, const std::string& value) = 0;
    [[nodiscard]] virtual std::string kept(const std::string& name) const = 0;
};

}  // namespace veltrino::app
