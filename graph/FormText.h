#pragma once

#include <string>
#include <string_view>

#include "protocol/url/FormFields.h"

namespace veltrino::graph {

using Fields = url::Fields;

// Safe inside HTML text and double-quoted attributes.
std::string htmlEscape(std::string_view text);

}  // namespace veltrino::graph
