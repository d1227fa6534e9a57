#include "app/helpers/account/AccountText.h"

#include <algorithm>

#include "app/model/RandomOpponent.h"

namespace veltrino::app::account_text {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiAlnum(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9'); }
bool isWordChar(char c) { return isAsciiAlnum(c) || c == '.' || c == '_' || c == '-'; }

// A letter or digit followed by letters, digits, full stops, underscores or hyphens.
bool isRun(std::string_view part) {
    return !part.empty() && isAsciiAlnum(part.front()) && std::all_of(part.begin(), part.end(), isWordChar);
}

}  // namespace

engine::TextFilter accountFilter() { return engine::removingCharacters(accountRemoved); }
engine::TextFilter emailFilter() { return engine::removingCharacters(emailRemoved); }

bool isReservedName(std::string_view username) {
    return username.find(randomOpponentName) != std::string_view::npos;
}

bool isValidEmail(std::string_view address) {
    if (address.size() <= 3) return false;
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos) return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    // Full stops belong to the labels too, so the ending is the whole run of final letters, and it
    // must follow a full stop; what comes before it is one or more labels.
    std::size_t letters = 0;
    while (letters < domain.size() && isAsciiLetter(domain[domain.size() - 1 - letters])) ++letters;
    if (letters < 2 || letters > 4 || letters == domain.size()) return false;
    const std::string_view labels = domain.substr(0, domain.size() - letters);
    return labels.back() == '.' && isRun(labels) && isRun(local);
}

std::size_t characterCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace veltrino::app::account_text
