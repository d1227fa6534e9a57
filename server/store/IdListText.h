#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrino::server {

// Push id lists are kept in one text column as a JSON array of strings.
std::string idListToText(const std::vector<std::string>& ids);
// Throws StoreError for text that is not such an array (a damaged row).
std::vector<std::string> idListFromText(std::string_view text);

}  // namespace veltrino::server
