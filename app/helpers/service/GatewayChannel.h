#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/helpers/service/GameServiceLink.h"
#include "protocol/amf/Value.h"

namespace veltrino::app {

// One gateway connection: numbers its calls "/1", "/2", … and routes each reply to the result
// callback or, for a fault or a failed transfer, to the fault callback. A reply that arrives
// after the channel is gone still reaches its callbacks: they were handed over with the call.
class GatewayChannel {
public:
    using ResultCallback = std::function<void(const amf::Value&)>;
    using FaultCallback = std::function<void(const std::string& description)>;

    explicit GatewayChannel(GameServiceLink link);

    void call(std::string_view method, std::vector<amf::Value> arguments, ResultCallback onResult,
              FaultCallback onFault);

    [[nodiscard]] const GameServiceLink& link() const { return link_; }

private:
    GameServiceLink link_;
    std::uint32_t nextSequence_ = 1;
};

}  // namespace veltrino::app
