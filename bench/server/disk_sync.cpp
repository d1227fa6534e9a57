/*
 * Times up to 200 flushes of small writes to a scratch file and condenses them into one line of
 * percentiles. A file that cannot be opened, or a first write or flush that fails, gives a line
 * saying so instead.
 */
#include "bench/server/disk_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "tests/support/TempFolder.h"

namespace veltrino::server::bench {

std::string diskSyncLine() {
    constexpr int kSyncs = 200;
    const support::TempFolder folder;
    const auto path = (folder / "sync-probe").string();
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0) return "disk: cannot write in " + folder.path().parent_path().string();
    const std::vector<char> page(4096, 'x');
    std::vector<double> millis;
    for (int i = 0; i < kSyncs; ++i) {
        // The offset cycles through eight pages, so the file stops growing at 32 KB and later
        // writes overwrite. The clock starts after the write and times the flush alone.
        if (::pwrite(fd, page.data(), page.size(), static_cast<off_t>(i % 8) * 4096) < 0) break;
        const auto before = std::chrono::steady_clock::now();
        if (::fdatasync(fd) != 0) break;
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    }
    ::close(fd);
    if (millis.empty()) return "disk: fdatasync failed in " + folder.path().parent_path().string();
    std::sort(millis.begin(), millis.end());
    char line[256];
    // With all 200 samples the sorted indexes are 100, 180 and 198.
    std::snprintf(line, sizeof line,
                  "disk under %s: fdatasync of a 4 KB write p50 %.2f ms, p90 %.2f ms, p99 %.2f ms",
                  folder.path().parent_path().c_str(), millis[millis.size() / 2],
                  millis[millis.size() * 9 / 10], millis[millis.size() * 99 / 100]);
    return line;
}

}  // namespace veltrino::server::bench
