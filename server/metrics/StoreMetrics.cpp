/*
 * Turns the state of the store, its connection pool and its commit batches into metric families.
 * Each function writes a family's header before its samples and keeps nothing between calls; only
 * writeStoreState queries the store.
 */
#include "server/metrics/StoreMetrics.h"

#include <exception>
#include <optional>

#include "server/store/Store.h"
#include "server/store/postgres/PgPool.h"

namespace veltrino::server {

void writeStoreState(MetricsText& out, Store& store) {
    // Stays empty when the query throws. A count of zero is still an answer, so store_up is then
    // 1.
    std::optional<std::int64_t> open;
    try {
        open = inReadTransaction(store, [](StoreTransaction& tx) { return tx.openGameCount(); });
    } catch (const std::exception&) {
        // The page still shows everything else; store_up says why this part is missing.
    }
    out.family("veltrino_store_up", "gauge", "1 when the database answered this scrape.");
    out.sample("veltrino_store_up", open ? 1 : 0);
    // Without a count the family is left out, as a 0 would read as no games waiting.
    if (!open) return;
    out.family("veltrino_open_random_games", "gauge", "Random games waiting for an opponent.");
    out.sample("veltrino_open_random_games", static_cast<double>(*open));
}

void writePoolUse(MetricsText& out, const PoolUse& use) {
    out.family("veltrino_db_pool_size", "gauge", "Connections the database pool may open.");
    out.sample("veltrino_db_pool_size", static_cast<double>(use.size));
    out.family("veltrino_db_pool_connections", "gauge", "Open database connections, by state.");
    out.sample("veltrino_db_pool_connections", {{"state", "busy"}}, static_cast<double>(use.busy));
    // With 5 open and 2 busy, 3 are idle.
    out.sample("veltrino_db_pool_connections", {{"state", "idle"}}, static_cast<double>(use.open - use.busy));
}

void writeCommitBatches(MetricsText& out, const Histogram& sizes) {
    out.family("veltrino_commit_batch_size", "histogram", "Units of work committed together in one commit.");
    out.histogram("veltrino_commit_batch_size", {}, sizes);
}

}  // namespace veltrino::server
