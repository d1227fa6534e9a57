#include "server/service/CoinMethods.h"

#include "server/service/Access.h"
#include "server/service/Arguments.h"
#include "server/store/Store.h"

namespace veltrino::server {

namespace {

// Throwing from inside the transaction ends the call before the caller reaches updateAccount.
Account loadAccount(StoreTransaction& tx, std::int64_t uid) {
    auto account = tx.accountByUid(uid);
    if (!account) throw Fault(faultcode::kNotFound, "no account " + std::to_string(uid));
    return *account;
}

CallResult checkSawCoinSpecial(ServiceParts& parts, const CallContext& context, std::string_view method,
                               const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 1);
    const auto uid = args.number(0, "uid");
    requireSelf(context.sessionUid, uid);

    const bool sawBefore = inTransaction(parts.store, [&](StoreTransaction& tx) {
        Account account = loadAccount(tx, uid);
        // Nothing else reports the offer, so answering "not yet" is what records it.
        if (!account.sawCoinSpecial) {
            account.sawCoinSpecial = true;
            tx.updateAccount(account);
            return false;
        }
        return true;
    });
    // The inner array as a Value: clang reads Array{Array{...}} as a copy, GCC as a nesting.
    return CallResult{amf::Array{amf::Value(amf::Array{sawBefore ? 1 : 0})}, std::nullopt};
}

CallResult submitCoinRegenStartDate(ServiceParts& parts, const CallContext& context, std::string_view method,
                                    const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 3);
    const auto uid = args.number(0, "uid");
    std::optional<std::string> time;
    if (!args.isNull(1)) time = args.text(1, "time", limits::kDateText);
    const auto coins = args.number(2, "currentFreeCoins");
    requireSelf(context.sessionUid, uid);

    parts.store.transact([&](StoreTransaction& tx) {
        Account account = loadAccount(tx, uid);
        // Kept verbatim: the device parses this text back with its own date parser.
        account.coinRegenStartDate = time;
        account.currentFreeCoins = coins;
        tx.updateAccount(account);
    });
    return CallResult{true, std::nullopt};
}

}  // namespace

void addCoinMethods(MethodTable& table, ServiceParts& parts) {
    table.add("checkSawCoinSpecial", withParts(parts, checkSawCoinSpecial));
    table.add("submitCoinRegenStartDate", withParts(parts, submitCoinRegenStartDate));
}

}  // namespace veltrino::server
