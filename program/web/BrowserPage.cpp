/*
 * Reaches the browser's location, history and session storage through small JavaScript functions,
 * with BrowserPage as the C++ face. Text goes in as C strings and comes back as a malloc'd copy
 * that taken turns into a std::string and frees.
 */
#include "program/web/BrowserPage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace veltrino::app {
namespace {

// Strings from the page come in the program's heap; the caller frees them.
// NOLINTBEGIN: the browser's side, in its own language
EM_JS(char*, pageAddress, (), {
    const text = location.origin + location.pathname;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// Drops the leading "?": "?a=1&b=2" gives "a=1&b=2". The extra byte is for the terminating zero,
// which lengthBytesUTF8 leaves out.
EM_JS(char*, pageQuery, (), {
    const text = location.search.substring(1);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// Replaces the current history entry without a reload. The names are split at commas, so none may
// contain one.
EM_JS(void, pageForgetQuery, (const char* names), {
    const address = new URL(location.href);
    for (const name of UTF8ToString(names).split(",")) address.searchParams.delete(name);
    history.replaceState(history.state, "", address.href);
});
EM_JS(void, pageLeaveFor, (const char* address), { location.assign(UTF8ToString(address)); });
EM_JS(void, pageKeep, (const char* name, const char* value), {
    try {
        // Throws when storage is full or blocked; the value is then not kept, and only the console
        // tells.
        sessionStorage.setItem(UTF8ToString(name), UTF8ToString(value));
    } catch (e) {
        console.warn("session storage: " + e);
    }
});
EM_JS(char*, pageKept, (const char* name), {
    let text = "";
    try {
        // getItem gives null for an unknown name, so a missing value and an empty one look alike
        // to the caller.
        text = sessionStorage.getItem(UTF8ToString(name)) || "";
    } catch (e) {
        console.warn("session storage: " + e);
    }
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// NOLINTEND

std::string taken(char* text) {
    // Owned before the string is built, so the block is freed even if that throws.
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

std::string BrowserPage::address() const { return taken(pageAddress()); }

url::Fields BrowserPage::query() const {
    // A query that cannot be parsed counts as having no fields.
    return url::parseFields(taken(pageQuery())).value_or(url::Fields{});
}

void BrowserPage::forgetQuery(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ",") + name;
    pageForgetQuery(list.c_str());
}

void BrowserPage::leaveFor(const std::string& address) { pageLeaveFor(address.c_str()); }

void BrowserPage::keep(const std::string& name, const std::string& value) {
    pageKeep(name.c_str(), value.c_str());
}

std::string BrowserPage::kept(const std::string& name) const { return taken(pageKept(name.c_str())); }

}  // namespace veltrino::app
