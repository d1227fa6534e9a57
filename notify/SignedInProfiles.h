#pragma once

#include <filesystem>
#include <vector>

#include "notify/Notifier.h"

namespace veltrino::notify {

// The profiles signed in under each folder: the folder itself and the folders directly in it (the
// default profile and scripts/play's player1 and player2 live so), each with a profile record that
// names its account and the relay its game listened at. A record is only read, never changed.
std::vector<SignedInProfile> signedInProfiles(const std::vector<std::filesystem::path>& folders);

}  // namespace veltrino::notify
