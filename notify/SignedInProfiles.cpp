/*
 * Finds the profiles under a list of folders whose record holds an account id, a push registration
 * id and a relay base. signedInProfiles() hands each folder and its direct subfolders to
 * signedIn(), which reads the record and gives back nothing when one of the three is not set. A
 * folder that cannot be resolved or listed is passed over.
 */
#include "notify/SignedInProfiles.h"

#include <optional>
#include <set>

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"

namespace veltrino::notify {
namespace {

namespace fs = std::filesystem;
namespace keys = app::profile_keys;

std::optional<SignedInProfile> signedIn(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_regular_file(folder / app::ProfileStore::recordName, error)) return std::nullopt;
    const app::ProfileStore record(folder);
    if (!record.isSet(keys::uid) || !record.isSet(keys::pushRegistrationId) ||
        !record.isSet(keys::pushRelayBase))
        return std::nullopt;
    return SignedInProfile{folder, record.text(keys::pushRelayBase), record.text(keys::pushRegistrationId),
                           record.text(keys::username)};
}

}  // namespace

std::vector<SignedInProfile> signedInProfiles(const std::vector<fs::path>& folders) {
    std::vector<SignedInProfile> found;
    std::set<fs::path> seen;
    const auto take = [&](const fs::path& folder) {
        // Compared in canonical form, so a folder reached twice is reported once: given /p and
        // /p/player1, the second is taken as a child of /p and refused later.
        std::error_code error;
        const fs::path canonical = fs::weakly_canonical(folder, error);
        if (error || !seen.insert(canonical).second) return;
        if (auto profile = signedIn(canonical)) found.push_back(std::move(*profile));
    };
    for (const fs::path& folder : folders) {
        take(folder);
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            if (it->is_directory(error)) take(it->path());
        }
    }
    return found;
}

}  // namespace veltrino::notify
