#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/service/GameService.h"
#include "server/service/ServiceParts.h"

namespace veltrino::server {

// The remote methods by name (without the service prefix). Filled once, then only read, so
// concurrent calls need no lock.
class MethodTable {
public:
    using Handler = std::function<CallResult(const CallContext&, std::string_view method,
                                             const std::vector<amf::Value>&)>;

    void add(std::string name, Handler handler);
    // Throws an UnknownMethod Fault for a name nobody added.
    const Handler& find(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> names() const;

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

// Adapts a method written as method(parts, context, name, args) to a table entry.
template <class Method>
MethodTable::Handler withParts(ServiceParts& parts, Method method) {
    return
        [&parts, method](const CallContext& context, std::string_view name,
                         const std::vector<amf::Value>& args) { return method(parts, context, name, args); };
}

}  // namespace veltrino::server
