#include "server/service/MethodTable.h"

namespace veltrino::server {

void MethodTable::add(std::string name, Handler handler) {
    handlers_.emplace(std::move(name), std::move(handler));
}

const MethodTable::Handler& MethodTable::find(std::string_view name) const {
    const auto found = handlers_.find(name);
    if (found == handlers_.end()) {
        // The name came from the network: keep it out of the message when it is long or odd.
        const bool printable =
            name.size() <= 64 &&
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
                std::string_view::npos;
        throw Fault(faultcode::kUnknownMethod, printable ? "no remote method named " + std::string(name)
                                                         : std::string("no such remote method"));
    }
    return found->second;
}

std::vector<std::string> MethodTable::names() const {
    std::vector<std::string> all;
    for (const auto& entry : handlers_) all.push_back(entry.first);
    return all;
}

}  // namespace veltrino::server
