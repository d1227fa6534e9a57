/*
 * Turns SQL written once into one database's text, in up to two passes. The first replaces each
 * braced word, even inside quotes; the second, for dialects with numbered parameters, rewrites the
 * ? marks in the result. Neither keeps state between calls.
 */
#include "server/store/sql/SqlDialect.h"

#include <cctype>
#include <stdexcept>

namespace veltrino::server {

namespace {

std::string_view word(std::string_view name, const SqlDialect& dialect) {
    if (name == "key") return dialect.key;
    if (name == "int") return dialect.integer;
    if (name == "flag") return dialect.flag;
    if (name == "bytes") return dialect.bytes;
    if (name == "yes") return dialect.yes;
    if (name == "no") return dialect.no;
    if (name == "now") return dialect.now;
    if (name == "for update") return dialect.forUpdate;
    if (name == "skip locked") return dialect.skipLocked;
    throw std::invalid_argument("no SQL word {" + std::string(name) + "}");
}

// Rewrites the parameter marks outside quoted texts: ?N keeps its number, each bare ? takes the next.
std::string numbered(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    int next = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A doubled '' inside a quoted text flips this twice, so the text still counts as quoted.
        if (c == '\'') quoted = !quoted;
        if (c != '?' || quoted) {
            out += c;
            continue;
        }
        out += '$';
        // The digits follow as ordinary characters and next stays put: "p1uid = ?1 OR p2uid = +?1"
        // gives $1 twice, while "?, ?" gives "$1, $2".
        if (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0) continue;
        out += std::to_string(++next);
    }
    return out;
}

}  // namespace

std::string inDialect(std::string_view text, const SqlDialect& dialect) {
    constexpr std::string_view kNot = "not ";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t open = text.find('{', at);
        // With no brace left, the huge length is cut to what remains, so the tail is copied before
        // the loop ends.
        out += text.substr(at, open - at);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) throw std::invalid_argument("an SQL word without its }");
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // With prefix "NOT " and an empty suffix, {not consumed} becomes "NOT consumed"; the
        // column name itself is not checked.
        if (name.starts_with(kNot)) {
            out += dialect.unsetPrefix;
            out += name.substr(kNot.size());
            out += dialect.unsetSuffix;
        } else {
            out += word(name, dialect);
        }
        at = close + 1;
    }
    return dialect.numberedParameters ? numbered(out) : out;
}

}  // namespace veltrino::server
