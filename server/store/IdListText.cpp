#include "server/store/IdListText.h"

#include <nlohmann/json.hpp>

#include "server/store/StoreError.h"

namespace veltrino::server {

// Bad UTF-8 is replaced rather than refused, so one garbled id cannot fail a whole account call.
std::string idListToText(const std::vector<std::string>& ids) {
    return nlohmann::json(ids).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<std::string> idListFromText(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) throw StoreError("stored push id list is not a list");
    std::vector<std::string> ids;
    for (const auto& id : json) {
        if (!id.is_string()) throw StoreError("stored push id list holds a non-text id");
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

}  // namespace veltrino::server
