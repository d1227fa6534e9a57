#pragma once

#include <string>

namespace veltrino::server::bench {

// How long the disk under the temporary folder (where the load runs keep their databases) takes to
// make a small write durable, as one line: durable writes wait for it, and it varies from run to
// run on shared disks.
std::string diskSyncLine();

}  // namespace veltrino::server::bench
