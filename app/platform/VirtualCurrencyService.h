#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/platform/BillingService.h"

namespace veltrino::app {

// How the virtual-currency service answered one request.
struct CurrencyReply {
    enum class Status {
        Ok,       // balance holds the new balance
        Refused,  // the service answered no; reason says why ("Balance too low" for a short balance)
        Failed,   // no usable answer (network, service down); the request may or may not have been applied
    };
    Status status = Status::Failed;
    std::int64_t balance = 0;
    std::string reason;

    [[nodiscard]] bool ok() const { return status == Status::Ok; }
};

// A bonus coin the game gives for something that happened in one game. The request names the
// event; the service decides whether the stored game shows it earned and what it is worth, and
// credits each event once.
struct CoinReward {
    enum class Kind {
        StageAdvance,  // the announcement of a stage from 2 on
        Prize,         // the winner's prize, after the claim was stored
        Share,         // the score of the ended game shared
    };
    Kind kind = Kind::Prize;
    std::int64_t gameId = 0;
    std::int64_t stage = 0;  // the stage announced (StageAdvance only)
};

// The outside service that holds the player's bonus coins (ads and the offer wall are the
// AdNetwork's). Every answer arrives later, on the UI thread, exactly once per request. Changes carry a
// request key: the same key sent again is the same change, applied at most once.
class VirtualCurrencyService {
public:
    using Answer = std::function<void(const CurrencyReply&)>;

    virtual ~VirtualCurrencyService() = default;

    virtual void connect(const std::string& appId, const std::string& secretKey) = 0;
    // The player's account id as decimal text.
    virtual void setUserId(const std::string& userId) = 0;

    virtual void getBalance(Answer answer) = 0;
    virtual void spend(std::int64_t amount, const std::string& requestKey, Answer answer) = 0;
    virtual void award(const CoinReward& reward, Answer answer) = 0;
    // Credits the coins of a bought pack; its purchase token is the request key.
    virtual void creditPurchase(const OwnedPurchase& purchase, Answer answer) = 0;
};

}  // namespace veltrino::app
