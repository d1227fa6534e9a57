#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace veltrino::server {

// The file a request target names inside the site's folder, as the names of its folders and file
// ("/a/b.js" is {"a", "b.js"}; a path ending in '/' names that folder's index.html). A target that
// could leave the folder or reach a hidden name is refused with 404: "." and ".." in any encoding,
// names starting with '.', an encoded '/', '\' or NUL, empty names between slashes. A malformed
// percent escape is refused with 400. The query string is ignored.
std::variant<std::vector<std::string>, unsigned> sitePath(std::string_view target);

}  // namespace veltrino::server
