#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrino::server {

// What a store receipt says: which pack, which purchase, bought by which account. The signed form
// is its JSON text; it is read back only after its signature has been checked.
struct Receipt {
    std::string productId;
    std::string purchaseToken;
    std::int64_t accountId = 0;
};

std::string receiptText(const Receipt& receipt);

// Nothing for a text that is not a receipt.
std::optional<Receipt> parseReceipt(std::string_view text);

}  // namespace veltrino::server
