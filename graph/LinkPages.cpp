/*
 * Looks up one of a fixed set of static pages by its name and builds its HTML. linkPageHtml
 * compares the name with each row of a constant table and pastes the matching row into a shared
 * template; a name that matches no row gives an empty optional.
 */
#include "graph/LinkPages.h"

#include <array>

namespace veltrino::graph {
namespace {

struct LinkPage {
    std::string_view name;
    const char* title;
    const char* text;
    const char* action;
};

// The size must equal the number of rows. With 6 and five rows, the last would have an empty name
// and null texts, and a request for the empty name would match it. The texts go into the HTML
// unescaped, so they must be valid markup as written.
constexpr std::array<LinkPage, 5> kPages{{
    {"facebook", "Veltrino on Facebook", "News of the game, from its maker, and players who like it.",
     "Like"},
    {"twitter", "Veltrino on Twitter", "Short notes from the maker: new stages, fixes, a beat of the day.",
     "Follow"},
    {"app-store", "Veltrino in the App Store", "The two-player music memory game. Free.", "Rate this game"},
    {"google-play", "Veltrino on Google Play", "The two-player music memory game. Free.", "Rate this game"},
    {"more-games", "More games by the maker of Veltrino", "Veltrino, and the games to come.", "See all"},
}};

}  // namespace

std::optional<std::string> linkPageHtml(std::string_view name) {
    for (const LinkPage& page : kPages) {
        if (page.name != name) continue;
        return std::string("<!doctype html><html><head><meta charset=\"utf-8\"><title>") + page.title +
               "</title><style>body{font-family:sans-serif;background:#efefef;margin:0}"
               ".box{max-width:480px;margin:60px auto;background:#fff;padding:24px;border-radius:8px}"
               "h1{font-size:22px;color:#1b1d3a}button{padding:8px 16px}</style></head><body>"
               "<div class=\"box\"><h1>" +
               page.title + "</h1><p>" + page.text + "</p><button type=\"button\">" + page.action +
               "</button></div></body></html>";
    }
    return std::nullopt;
}

}  // namespace veltrino::graph
