/*
 * Checks the path from a bought coin pack to the wallet's balance. The sandbox store plays the
 * shop: it signs a receipt for an account and a product, and the credit object checks that
 * signature against the sandbox's public key before it changes the wallet. The tests cover
 * repeated receipts, pack sizes, receipts that must be refused and product ids the sandbox will
 * not sell.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "server/billing/Receipt.h"
#include "server/billing/SandboxStore.h"
#include "server/store/sqlite/SqliteStore.h"
#include "server/wallet/PurchaseCredit.h"
#include "server/wallet/Wallet.h"
#include "tests/server/store/temp_database.h"

namespace veltrino::server {
namespace {

// Makes a repeatable key from 32 equal characters, so different letters stand for different
// signers. The result is dereferenced unchecked, which relies on a seed of this length being
// accepted.
SigningKey keyOf(char fill) { return *signingKeyFromSeed(std::string(32, fill)); }

class PurchaseCreditTest : public ::testing::Test {
protected:
    std::int64_t newAccount() {
        return inTransaction(store, [](StoreTransaction& tx) { return tx.insertAccount(Account{}); });
    }

    // Declaration order matters: the sandbox must exist before the credit object, which is built
    // with its public key. That shared key pair is why receipts from this sandbox pass and those
    // signed with keyOf('x') do not.
    testing::TempDatabase db;
    SqliteStore store{db.path()};
    Wallet wallet{store};
    SandboxStore sandbox{store, keyOf('s')};
    PurchaseCredit credit{wallet, sandbox.publicKey()};
};

// The receipt is credited after its token was consumed, so consuming does not use up the right to
// the coins. What stops a double credit is the purchase token: the same receipt leaves 250, while
// a second purchase of the same pack has a new token and makes 500.
TEST_F(PurchaseCreditTest, AGenuineReceiptCreditsItsPackOncePerPurchaseToken) {
    const auto uid = newAccount();
    const auto bought = sandbox.purchase(uid, "250_coin_pack");
    ASSERT_TRUE(sandbox.consume(uid, bought.purchaseToken));
    EXPECT_FALSE(sandbox.consume(uid, bought.purchaseToken)) << "consumed once";

    const auto first = credit.credit(uid, bought.receipt, bought.signature);
    EXPECT_EQ(first.coins, 250);
    EXPECT_EQ(first.balance, 250);
    EXPECT_EQ(credit.credit(uid, bought.receipt, bought.signature).balance, 250)
        << "credited again: no change";

    const auto second = sandbox.purchase(uid, "250_coin_pack");
    EXPECT_NE(second.purchaseToken, bought.purchaseToken);
    EXPECT_EQ(credit.credit(uid, second.receipt, second.signature).balance, 500)
        << "a second purchase counts";
    EXPECT_EQ(wallet.ledger(uid).size(), 2U);
}

TEST_F(PurchaseCreditTest, EachPackCreditsTheCoinsItsNameSays) {
    const auto uid = newAccount();
    std::int64_t balance = 0;
    // The packs add up in one account, so the balance runs 100, 350, 850, 1450, 2450.
    for (const std::int64_t coins : {100, 250, 500, 600, 1000}) {
        const auto bought = sandbox.purchase(uid, std::to_string(coins) + "_coin_pack");
        const auto credited = credit.credit(uid, bought.receipt, bought.signature);
        balance += coins;
        EXPECT_EQ(credited.coins, coins);
        EXPECT_EQ(credited.balance, balance) << coins;
    }
}

TEST_F(PurchaseCreditTest, AReceiptThatIsNotGenuineCreditsNothing) {
    const auto uid = newAccount();
    const auto other = newAccount();
    const auto bought = sandbox.purchase(uid, "100_coin_pack");
    std::string inflated = bought.receipt;
    // 13 is the length of the old product id, so the rest of the receipt stays as it was signed.
    inflated.replace(inflated.find("100_coin_pack"), 13, "1000_coin_pack");
    const auto othersPurchase = sandbox.purchase(other, "600_coin_pack");
    const auto unknownPack = sandbox.purchase(uid, "gold_bar");
    // Names the right account and a known pack, leaving the signing key as the only thing wrong.
    const std::string foreignReceipt = receiptText(Receipt{"1000_coin_pack", "forged-token", uid});

    struct Case {
        const char* what;
        std::string receipt;
        std::string signature;
        WalletRefusal::Kind kind;
    };
    // The last two receipts carry genuine signatures: one is refused for its account, the other
    // for its product, which is why that one gives BadRequest and not BadReceipt.
    const std::vector<Case> cases{
        {"the text changed after signing", inflated, bought.signature, WalletRefusal::Kind::BadReceipt},
        {"signed by another key", foreignReceipt, sign(keyOf('x'), foreignReceipt),
         WalletRefusal::Kind::BadReceipt},
        {"a signature that is not Base64", bought.receipt, "not base64!", WalletRefusal::Kind::BadReceipt},
        {"no signature", bought.receipt, "", WalletRefusal::Kind::BadReceipt},
        {"another account's purchase", othersPurchase.receipt, othersPurchase.signature,
         WalletRefusal::Kind::BadReceipt},
        {"a product that is no coin pack", unknownPack.receipt, unknownPack.signature,
         WalletRefusal::Kind::BadRequest},
    };
    for (const auto& c : cases) {
        // A plain EXPECT_THROW would not show the kind of refusal, so the exception is caught and
        // its kind compared.
        try {
            credit.credit(uid, c.receipt, c.signature);
            ADD_FAILURE() << c.what << ": credited";
        } catch (const WalletRefusal& refused) {
            EXPECT_EQ(refused.kind(), c.kind) << c.what;
        }
    }
    PurchaseCredit keyless{wallet, ""};
    EXPECT_THROW(keyless.credit(uid, bought.receipt, bought.signature), WalletRefusal);
    // Two of the purchases were made for uid, so this also shows that buying alone moves no coins.
    EXPECT_EQ(wallet.balance(uid), 0);
    EXPECT_TRUE(wallet.ledger(uid).empty());
}

TEST_F(PurchaseCreditTest, TheSandboxRefusesProductIdsOutsideItsAlphabet) {
    const auto uid = newAccount();
    const std::vector<std::string> refused{"", "250 coin pack", "pack'); DROP TABLE wallets;--",
                                           std::string(65, 'a')};
    for (const auto& id : refused) EXPECT_THROW(sandbox.purchase(uid, id), SandboxStore::BadProduct) << id;
    // A refused id must leave nothing behind in the inventory.
    EXPECT_TRUE(sandbox.inventory(uid).empty());
}

}  // namespace
}  // namespace veltrino::server
