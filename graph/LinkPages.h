#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrino::graph {

// The pages the game links out to, kept here so that every link opens a page on one machine: the
// maker's social pages, the game's store pages (where a player rates it) and the maker's other
// games. `name` is the part of the path after "/pages/"; nothing for a page there is not.
std::optional<std::string> linkPageHtml(std::string_view name);

}  // namespace veltrino::graph
