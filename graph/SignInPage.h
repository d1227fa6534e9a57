#pragma once

#include <string>

#include "graph/FormText.h"

namespace veltrino::graph {

// The page a player signs in on: the app's request carried along in hidden fields, the player's
// e-mail (or username) and password, and the choice to sign in or cancel. `problem` is shown above
// the form when not empty.
std::string signInPageHtml(const Fields& request, const std::string& problem);

}  // namespace veltrino::graph
