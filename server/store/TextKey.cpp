/*
 * Lowercases by byte range, so no locale matters and UTF-8 survives: "ÉVA" gives "Éva".
 */
#include "server/store/TextKey.h"

namespace veltrino::server {

std::string caseKey(std::string_view text) {
    std::string key(text);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace veltrino::server
