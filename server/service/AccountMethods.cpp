/*
 * Signs players in by Facebook id or by e-mail address and password, and reads and edits their
 * profiles. The handlers check their input through Arguments, keep the Facebook lookup and the
 * password work outside store transactions, and change accounts inside one. Refusals meant for the
 * player are returned as replies, while malformed arguments and missing rights are thrown as
 * Faults. Push ids follow the device: signing in to another account takes them from the session's
 * account, and signing out drops the ones named. addAccountMethods ties the handlers to the names
 * callers use.
 */
#include "server/service/AccountMethods.h"

#include <algorithm>

#include "server/auth/IdentityVerifier.h"
#include "server/auth/LoginThrottle.h"
#include "server/auth/PasswordWork.h"
#include "server/service/Access.h"
#include "server/service/Arguments.h"
#include "server/service/Records.h"
#include "server/store/Store.h"

namespace veltrino::server {

namespace {

// The device's push ids after the account call's texts: the Android list, or null and the iOS list.
struct PushLists {
    // No value and an empty list differ: without a value the account keeps the ids it has, while
    // an empty list replaces them with none.
    std::optional<std::vector<std::string>> android;
    std::optional<std::vector<std::string>> ios;
};

// Both lists are optional and found by position: with first at 6, index 6 is the Android list and
// index 7 the iOS list, so a call of seven values can carry only the former. The size test must
// come before isNull, which throws when the index is past the end.
PushLists readPushLists(const Arguments& args, std::size_t first) {
    PushLists lists;
    if (args.size() > first && !args.isNull(first))
        lists.android = args.textList(first, "androidPushNotifyIds", limits::kPushId, limits::kPushIds);
    if (args.size() > first + 1 && !args.isNull(first + 1))
        lists.ios = args.textList(first + 1, "iOSPushNotifyIds", limits::kPushId, limits::kPushIds);
    return lists;
}

// A given list replaces the stored one whole; nothing is merged. With {a, b} stored and {c} sent,
// the account ends with {c}.
void applyPushLists(Account& account, const PushLists& lists) {
    if (lists.android) account.androidPushIds = *lists.android;
    if (lists.ios) account.iosPushIds = *lists.ios;
}

// The device's push ids leave the account that had them, so that its notes stop reaching a device
// now signed in to another account, or signed out.
void releasePushIds(StoreTransaction& tx, std::int64_t uid, const PushLists& lists) {
    auto account = tx.accountByUid(uid);
    // A session whose account cannot be found is no error here; there is simply nothing to
    // release.
    if (!account) return;
    bool changed = false;
    const auto drop = [&changed](std::vector<std::string>& held,
                                 const std::optional<std::vector<std::string>>& ids) {
        if (!ids) return;
        // Only the ids named are dropped: held {a, b} with ids {b, c} leaves {a}. The |= keeps a
        // change made in the Android list when the iOS list then loses nothing.
        changed |= std::erase_if(held, [&ids](const std::string& id) {
                       return std::ranges::find(*ids, id) != ids->end();
                   }) > 0;
    };
    drop(account->androidPushIds, lists.android);
    drop(account->iosPushIds, lists.ios);
    if (changed) tx.updateAccount(*account);
}

// Another account signing in on a device that held a session takes the device's push ids over.
void movePushIds(StoreTransaction& tx, const CallContext& context, std::int64_t newUid,
                 const PushLists& lists) {
    // Signing in again to the same account must release nothing, because the ids just applied to
    // that account would be dropped again.
    if (context.sessionUid && *context.sessionUid != newUid) releasePushIds(tx, *context.sessionUid, lists);
}

// An account's own name counts as free, so saving it unchanged passes. An account not yet inserted
// asks with uid 0 or its demo uid, so a holder under any other uid blocks it.
bool usernameFreeFor(StoreTransaction& tx, std::string_view username, std::int64_t uid) {
    const auto holder = tx.accountByUsername(username);
    return !holder || holder->uid == uid;
}

bool emailFreeFor(StoreTransaction& tx, std::string_view email, std::int64_t uid) {
    const auto holder = tx.accountByEmail(email);
    return !holder || holder->uid == uid;
}

// The uid is given twice: in the reply, and in the second field of CallResult, which refusals and
// the calls that do not sign in leave empty.
CallResult accountReply(const Account& account) {
    return CallResult{amf::Array{account.uid, account.username}, account.uid};
}

// Returned like any other result, not thrown. It has two entries just as accountReply has, so the
// first one tells them apart: "error" here, a uid there.
CallResult refusal(std::string_view message) {
    return CallResult{amf::Array{"error", message}, std::nullopt};
}

CallResult waitRefusal(std::chrono::seconds wait) {
    return refusal("Too many wrong passwords. Try again in " + std::to_string(wait.count()) + " seconds.");
}

// The password check for the account the e-mail address names, the same work whether there is
// one, one without a password, or none.
bool passwordRight(ServiceParts& parts, const std::optional<Account>& account, std::string_view password) {
    // createOrUpdateUserAccount sets no password hash, so an account made there takes this branch
    // when someone tries its e-mail address with a password.
    if (!account || account->passwordHash.empty()) return parts.passwords.verifyNobody(password);
    return parts.passwords.verify(account->passwordHash, password);
}

// The password under the limits of wrong passwords: nothing when it is right, else how long the
// caller must wait before trying again (zero when it was only wrong). An attempt that must wait is
// refused without a check.
std::optional<std::chrono::seconds> wrongPassword(ServiceParts& parts, const CallContext& context,
                                                  std::string_view email,
                                                  const std::optional<Account>& account,
                                                  std::string_view password) {
    if (const auto wait = parts.logins.waitFor(email, context.clientAddress, LoginThrottle::Clock::now()))
        return wait;
    // The failure is counted under the e-mail address as sent, not under a uid, so guesses at an
    // address without an account are counted too.
    if (!passwordRight(parts, account, password)) {
        parts.logins.failed(email, context.clientAddress, LoginThrottle::Clock::now());
        return std::chrono::seconds{0};
    }
    // Only the e-mail address is passed here, whereas failed() also gets the client's address: a
    // right password for one account reports nothing about the other attempts from that client.
    parts.logins.succeeded(email);
    return std::nullopt;
}

// The exhibition build signs in as "demo1" or "demo2", which are accounts 1 and 2.
std::optional<std::int64_t> demoUid(const ServiceSettings& settings, std::string_view fbid) {
    // Outside exhibition mode the two names are ordinary ids and need the same Facebook proof as
    // the rest.
    if (!settings.exhibitionMode) return std::nullopt;
    if (fbid == "demo1") return 1;
    if (fbid == "demo2") return 2;
    return std::nullopt;
}

void requireFacebookProof(ServiceParts& parts, const CallContext& context, std::string_view fbid) {
    // An empty token is not looked up and counts as unproven. It ends in the same Fault as a token
    // that belongs to another Facebook id.
    const auto proven = context.facebookAccessToken.empty()
                            ? std::nullopt
                            : parts.identity.facebookIdForToken(context.facebookAccessToken);
    if (!proven || *proven != fbid) {
        throw Fault(faultcode::kNotAllowed,
                    "the request's Facebook token does not belong to that Facebook id");
    }
}

// The Facebook id alone decides which account this is: a known one is refreshed, an unknown one
// gets a new account. For that reason a taken e-mail address or username does not fail the call;
// the field just keeps its old value.
CallResult createOrUpdateUserAccount(ServiceParts& parts, const CallContext& context, std::string_view method,
                                     const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 6, 8);
    const auto email = args.text(0, "email", limits::kEmail);
    const auto tryUsername = args.text(1, "username", limits::kUsername);
    const auto fbid = args.text(2, "fbid", limits::kFacebookId);
    const auto name = args.text(3, "name", limits::kName);
    const auto firstname = args.text(4, "firstname", limits::kFirstName);
    const auto icon = args.text(5, "icon", limits::kIcon);
    const auto pushLists = readPushLists(args, 6);
    // text() turns an absent value into an empty string, so this must stop the call before an
    // account is looked up or created under an empty id.
    if (fbid.empty()) throw Fault(faultcode::kBadArguments, std::string(method) + " needs a Facebook id");
    const auto demo = demoUid(parts.settings, fbid);
    // Done before the transaction opens, so that none is held while the token is looked up.
    if (!demo) requireFacebookProof(parts, context, fbid);

    return inTransaction(parts.store, [&](StoreTransaction& tx) {
        auto existing = tx.accountByFacebookId(fbid);
        Account account = existing.value_or(Account{});
        if (!existing) {
            account.uid = demo.value_or(0);
            account.fbid = fbid;
            // Reached only when no account has the demo Facebook id. If account 1 exists all the
            // same, it was made under another identity, so "demo1" ends in a conflict instead of
            // taking it over.
            if (demo && tx.accountByUid(*demo)) {
                throw Fault(faultcode::kConflict,
                            "demo account " + std::to_string(*demo) + " is taken by another account");
            }
        }
        account.name = name;
        account.firstname = firstname;
        account.icon = icon;
        // An empty address leaves the stored one in place; any other replaces it, provided no
        // other account holds it.
        if (!email.empty() && emailFreeFor(tx, email, account.uid)) account.email = email;
        // A username chosen in the settings outlives the one Facebook proposes.
        if (account.username.empty() && !tryUsername.empty() &&
            usernameFreeFor(tx, tryUsername, account.uid)) {
            account.username = tryUsername;
        }
        applyPushLists(account, pushLists);
        if (existing) {
            tx.updateAccount(account);
        } else {
            // Outside the demo case the account goes in with uid 0. The uid the store returns must
            // be taken over, since the push ids and the reply below depend on it.
            account.uid = tx.insertAccount(account);
        }
        // Must follow the insert, which settles a new account's uid. Sharing the transaction ties
        // the release from the old account to the change made to this one.
        movePushIds(tx, context, account.uid, pushLists);
        return accountReply(account);
    });
}

CallResult createUserAccount(ServiceParts& parts, const CallContext& context, std::string_view method,
                             const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 3, 5);
    const auto username = args.text(0, "username", limits::kUsername);
    const auto email = args.text(1, "email", limits::kEmail);
    const auto password = args.text(2, "pass", limits::kPassword);
    const auto pushLists = readPushLists(args, 3);
    // Null arguments were read as empty texts, so a missing field also ends here, with a message
    // for the player instead of a Fault.
    if (username.empty() || email.empty() || password.empty()) {
        return refusal("A username, an e-mail address and a password are all needed.");
    }

    Account account;
    account.username = username;
    account.email = email;
    // Hashed before the transaction opens, as password work is slow. The price is a hash even for
    // a request that is then refused.
    account.passwordHash = parts.passwords.hash(password);
    applyPushLists(account, pushLists);
    std::optional<Account> sameAccount;
    std::optional<std::string> refused;
    parts.store.transact([&](StoreTransaction& tx) {
        // Both lookups share the transaction with the insert, so the decision and the new account
        // belong together. Three outcomes follow: neither is taken and the account is inserted,
        // both belong to one account, or the request is refused.
        const auto byName = tx.accountByUsername(username);
        const auto byEmail = tx.accountByEmail(email);
        if (!byName && !byEmail) {
            account.uid = tx.insertAccount(account);
            movePushIds(tx, context, account.uid, pushLists);
        } else if (byName && byEmail && byName->uid == byEmail->uid) {
            // Only noted here: the password still has to be checked, and that waits until the
            // transaction is over.
            sameAccount = byName;
        } else {
            // The username is named first when both are taken by different accounts: with the name
            // held by uid 5 and the address by uid 8, the player is told to pick another name.
            refused = byName ? "That username is already in use. Pick another!"
                             : "An account with that e-mail address already exists.";
        }
    });
    if (refused) return refusal(*refused);
    // The very same request again (a retry after the reply was lost) signs in instead of failing.
    if (sameAccount) {
        if (const auto wrong = wrongPassword(parts, context, email, sameAccount, password)) {
            // A wrong password means this is not a repeat of the first request, so the answer is
            // the one for any taken username. Zero seconds stands for wrong, more than zero for
            // having to wait.
            return wrong->count() > 0 ? waitRefusal(*wrong)
                                      : refusal("That username is already in use. Pick another!");
        }
        parts.store.transact(
            [&](StoreTransaction& tx) { movePushIds(tx, context, sameAccount->uid, pushLists); });
        return accountReply(*sameAccount);
    }
    return accountReply(account);
}

CallResult loginWithEmailFunction(ServiceParts& parts, const CallContext& context, std::string_view method,
                                  const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 2, 4);
    const auto email = args.text(0, "email", limits::kEmail);
    const auto password = args.text(1, "pass", limits::kPassword);
    const auto pushLists = readPushLists(args, 2);

    const auto found =
        inReadTransaction(parts.store, [&](StoreTransaction& tx) { return tx.accountByEmail(email); });
    // The password check runs outside the transaction: it is slow on purpose.
    if (const auto wrong = wrongPassword(parts, context, email, found, password))
        return wrong->count() > 0 ? waitRefusal(*wrong) : refusal("Wrong e-mail address or password.");

    return inTransaction(parts.store, [&](StoreTransaction& tx) {
        // Read again instead of writing back found, which dates from an earlier transaction: a
        // change stored during the slow password check would otherwise be overwritten.
        Account account = *tx.accountByUid(found->uid);
        applyPushLists(account, pushLists);
        tx.updateAccount(account);
        movePushIds(tx, context, account.uid, pushLists);
        return accountReply(account);
    });
}

CallResult updateUsername(ServiceParts& parts, const CallContext& context, std::string_view method,
                          const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 2);
    const auto uid = args.number(0, "uid");
    const auto username = args.text(1, "username", limits::kUsername);
    requireSelf(context.sessionUid, uid);

    return inTransaction(parts.store, [&](StoreTransaction& tx) {
        auto account = tx.accountByUid(uid);
        if (!account) throw Fault(faultcode::kNotFound, "no account " + std::to_string(uid));
        // An empty text as the reply means the name was not changed, either because none was given
        // or because another account holds it. The player's own current name passes and is
        // returned.
        if (username.empty() || !usernameFreeFor(tx, username, uid)) return CallResult{"", std::nullopt};
        account->username = username;
        tx.updateAccount(*account);
        return CallResult{account->username, std::nullopt};
    });
}

CallResult updateFacebookInfo(ServiceParts& parts, const CallContext& context, std::string_view method,
                              const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 5);
    const auto uid = args.number(0, "uid");
    const auto fbid = args.text(1, "fbid", limits::kFacebookId);
    const auto name = args.text(2, "name", limits::kName);
    const auto firstname = args.text(3, "firstname", limits::kFirstName);
    const auto icon = args.text(4, "icon", limits::kIcon);
    // Comes before the Facebook check, so no token is looked up for a caller whose session is not
    // this account's.
    requireSelf(context.sessionUid, uid);
    if (fbid.empty()) throw Fault(faultcode::kBadArguments, std::string(method) + " needs a Facebook id");
    requireFacebookProof(parts, context, fbid);

    return inTransaction(parts.store, [&](StoreTransaction& tx) {
        auto account = tx.accountByUid(uid);
        if (!account) throw Fault(faultcode::kNotFound, "no account " + std::to_string(uid));
        // Looked up in the same transaction as the update. No holder, or this very account as
        // holder, lets the update go on, so refreshing the name or icon under an unchanged
        // Facebook id works.
        const auto holder = tx.accountByFacebookId(fbid);
        // One Facebook id, one account: another account's id is not moved over.
        if (holder && holder->uid != uid) return CallResult{false, std::nullopt};
        account->fbid = fbid;
        account->name = name;
        account->firstname = firstname;
        account->icon = icon;
        tx.updateAccount(*account);
        return CallResult{true, std::nullopt};
    });
}

CallResult getUserInfoByUsername(ServiceParts& parts, const CallContext& context, std::string_view method,
                                 const std::vector<amf::Value>& values) {
    requireSession(context.sessionUid);  // no account list for whoever asks
    const Arguments args(method, values, 1);
    const auto username = args.text(0, "username", limits::kUsername);
    const auto found =
        inReadTransaction(parts.store, [&](StoreTransaction& tx) { return tx.accountByUsername(username); });
    // The reply is a list in either case: one record when the username exists, none when it does
    // not. An unknown name is therefore not a Fault.
    amf::Array users;
    if (found) users.dense.push_back(userRecord(*found));
    return CallResult{std::move(users), std::nullopt};
}

// Signs the device out: its session ends (the remoting layer revokes it) and the push ids it names
// leave the account.
CallResult logOut(ServiceParts& parts, const CallContext& context, std::string_view method,
                  const std::vector<amf::Value>& values) {
    const Arguments args(method, values, 0, 2);
    const auto pushLists = readPushLists(args, 0);
    // Without a session there is nothing to release, yet the call still answers true, so a
    // sign-out sent twice does not fail the second time.
    if (context.sessionUid) {
        parts.store.transact(
            [&](StoreTransaction& tx) { releasePushIds(tx, *context.sessionUid, pushLists); });
    }
    CallResult result{true, std::nullopt};
    result.endsSession = true;
    return result;
}

}  // namespace

// The strings are the names callers send. A handler function can be renamed freely, but changing a
// string breaks the clients that use it.
void addAccountMethods(MethodTable& table, ServiceParts& parts) {
    table.add("createOrUpdateUserAccount", withParts(parts, createOrUpdateUserAccount));
    table.add("createUserAccount", withParts(parts, createUserAccount));
    table.add("loginWithEmailFunction", withParts(parts, loginWithEmailFunction));
    table.add("updateUsername", withParts(parts, updateUsername));
    table.add("updateFacebookInfo", withParts(parts, updateFacebookInfo));
    table.add("getUserInfoByUsername", withParts(parts, getUserInfoByUsername));
    table.add("logOut", withParts(parts, logOut));
}

}  // namespace veltrino::server
