#pragma once

#include <string>

namespace veltrino::server {

// Copies the SQLite database at `source` to `destination` with SQLite's online backup, safe while a
// service writes to it: the copy is one consistent moment of the file (the write-ahead log lets
// the service go on writing meanwhile). The copy is written beside the destination and renamed
// over it only when complete, so a failed backup never leaves half a file under that name.
// Throws StoreError with the reason.
void backupSqlite(const std::string& source, const std::string& destination);

}  // namespace veltrino::server
