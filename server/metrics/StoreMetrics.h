#pragma once

#include "server/metrics/MetricsText.h"

namespace veltrino::server {

class Store;
class Histogram;
struct PoolUse;

// Whether the store answers, and the random games waiting for an opponent (one query).
void writeStoreState(MetricsText& out, Store& store);
void writePoolUse(MetricsText& out, const PoolUse& use);
void writeCommitBatches(MetricsText& out, const Histogram& sizes);

}  // namespace veltrino::server
