/*
 * Checks a signed receipt step by step and passes its coins to the wallet, which enters them once
 * per purchase token.
 */
#include "server/wallet/PurchaseCredit.h"

#include "server/billing/Receipt.h"
#include "server/billing/ReceiptSignature.h"
#include "server/wallet/CoinPacks.h"
#include "server/wallet/Wallet.h"

namespace veltrino::server {

PurchaseCredit::Credited PurchaseCredit::credit(std::int64_t uid, std::string_view receipt,
                                                std::string_view signature) {
    using Kind = WalletRefusal::Kind;
    if (publicKey_.empty()) throw WalletRefusal(Kind::BadReceipt, "no billing public key is configured");
    // Checked before parsing, so no field of an unsigned text is acted on.
    if (!verifySignature(publicKey_, receipt, signature))
        throw WalletRefusal(Kind::BadReceipt, "the receipt's signature does not verify");
    const auto read = parseReceipt(receipt);
    if (!read) throw WalletRefusal(Kind::BadReceipt, "the signed text is not a receipt");
    if (read->accountId != uid)
        throw WalletRefusal(Kind::BadReceipt, "the receipt belongs to another account");
    const auto coins = coinsOfPack(read->productId);
    if (!coins) throw WalletRefusal(Kind::BadRequest, "no coin pack is sold as " + read->productId);
    // A receipt sent again returns the current balance and the pack's coins, though nothing is
    // added: a 500 pack reports 500 both times.
    return Credited{wallet_.creditPurchase(uid, *coins, read->purchaseToken, read->productId), *coins};
}

}  // namespace veltrino::server
