#pragma once

#include <optional>
#include <string>
#include <utility>

#include "server/push/PushSender.h"
#include "server/service/GameService.h"
#include "server/service/ServiceParts.h"
#include "server/service/StoredValue.h"
#include "server/store/Store.h"

namespace veltrino::server {

// What a data-changing call did: its reply and, maybe, the opponent's notification.
struct Change {
    amf::Value reply;
    std::optional<PushMessage> push;
};

// Runs a data-changing call once per request key. The first run's reply is stored with its
// changes in one transaction; a resent request (the client's retry after a time-out) gets that
// reply back and changes nothing, and notifies nobody a second time.
template <class Work>
CallResult changeOnce(ServiceParts& parts, const std::string& requestKey, Work&& work) {
    Change change;
    parts.store.transact([&](StoreTransaction& tx) {
        change = Change{};
        if (auto stored = tx.storedReply(requestKey)) {
            change.reply = amf::Value::encoded(std::move(*stored));
            return;
        }
        change = work(tx);
        tx.storeReply(requestKey, toStoredBytes(change.reply));
    });
    if (change.push) {
        // The turn is stored: a notification that cannot be delivered must not turn success into
        // a fault; the opponent still sees the turn on the next check-in.
        try {
            parts.push.notify(*change.push);
        } catch (const std::exception&) {
        }
    }
    return CallResult{std::move(change.reply), std::nullopt};
}

}  // namespace veltrino::server
