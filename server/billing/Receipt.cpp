/*
 * Writes a receipt as compact JSON and reads it back strictly, turning malformed text into an
 * empty result.
 */
#include "server/billing/Receipt.h"

#include <nlohmann/json.hpp>

namespace veltrino::server {

std::string receiptText(const Receipt& receipt) {
    // The library sorts object keys, so the order here does not matter: the text reads
    // {"accountId":7,"productId":"p","purchaseToken":"t"}.
    return nlohmann::json{{"productId", receipt.productId},
                          {"purchaseToken", receipt.purchaseToken},
                          {"accountId", receipt.accountId}}
        .dump();
}

std::optional<Receipt> parseReceipt(std::string_view text) {
    // With exceptions off, a syntax error yields a discarded value, which fails the object test
    // below.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto product = json.find("productId");
    const auto token = json.find("purchaseToken");
    const auto account = json.find("accountId");
    // An empty purchase token is refused but an empty product id is not, and an account written as
    // 7.0 fails because it is no integer.
    if (product == json.end() || !product->is_string() || token == json.end() || !token->is_string() ||
        token->get_ref<const std::string&>().empty() || account == json.end() ||
        !account->is_number_integer()) {
        return std::nullopt;
    }
    return Receipt{product->get<std::string>(), token->get<std::string>(), account->get<std::int64_t>()};
}

}  // namespace veltrino::server
