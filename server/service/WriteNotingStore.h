#pragma once

#include "server/store/Store.h"

namespace veltrino::server {

class CheckInCache;

// The store as the service sees it while it keeps check-in replies: each transaction notes the
// accounts whose check-in its writes change (an account written, the players of a game written,
// before and after), and once it has committed (or failed) the cache forgets them. Reads pass
// through, and the store's other answers are its own.
class WriteNotingStore : public Store {
public:
    WriteNotingStore(Store& store, CheckInCache& cache) : store_(store), cache_(cache) {}

    void transact(const std::function<void(StoreTransaction&)>& work) override;
    void read(const std::function<void(StoreTransaction&)>& work) override { store_.read(work); }
    [[nodiscard]] bool writesOneAtATime() const override { return store_.writesOneAtATime(); }
    bool healthy() override { return store_.healthy(); }

private:
    Store& store_;
    CheckInCache& cache_;
};

}  // namespace veltrino::server
