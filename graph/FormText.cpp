/*
 * Rewrites the five characters that HTML treats as markup into entities, byte by byte, so UTF-8
 * text passes through unchanged. Output is never rescanned: "a<b&c" becomes "a&lt;b&amp;c", and
 * escaping that again would double it.
 */
#include "graph/FormText.h"

namespace veltrino::graph {

std::string htmlEscape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace veltrino::graph
