#pragma once

#include <filesystem>
#include <string_view>

#include "graph/Person.h"

namespace veltrino::graph {

// Reads {"people": [{id, name, first_name, email, username?}], "friendships": [[id, id], ...]}.
// Throws std::runtime_error naming the file and the first fault found: unreadable, not JSON, a missing
// or mistyped field, a duplicate id or login, a friendship naming nobody.
Directory loadDirectory(const std::filesystem::path& file);

// The same checks on JSON text; `source` names it in the errors.
Directory parseDirectory(std::string_view json, std::string_view source);

// A dozen people in two overlapping circles of friends, for playing on one machine.
Directory defaultDirectory();

}  // namespace veltrino::graph
