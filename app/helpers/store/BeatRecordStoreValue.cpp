/*
 * Converts a beat sequence to an array of profile records and back. Writing leaves empty optional
 * fields out, and reading turns a missing field into an empty optional again. Type and beat are
 * required, and one unusable item rejects the whole sequence, so a caller gets a complete
 * recording or nothing.
 */
#include "app/helpers/store/BeatRecordStoreValue.h"

#include <string>

namespace veltrino::app {
namespace {

template <typename T>
void putIfPresent(ProfileValue::Record& r, const char* key, const std::optional<T>& field) {
    // Without a key here, reading can tell an unset field from a stored zero or empty text.
    if (field) r.emplace(key, *field);
}

template <typename T>
std::optional<T> read(const ProfileValue::Record& r, const char* key) {
    const auto it = r.find(key);
    if (it == r.end()) return std::nullopt;
    const T* v = it->second.as<T>();
    // A value that cannot be had as T reads like a missing key, so a mistyped optional field is
    // dropped without rejecting the beat.
    return v ? std::optional<T>(*v) : std::nullopt;
}

std::optional<BeatRecord> beatFromRecord(const ProfileValue::Record& r) {
    const auto type = read<std::string>(r, "type");
    const auto beat = read<std::int64_t>(r, "beat");
    // A beat number of 0 passes, since only presence is tested.
    if (!type || !beat) return std::nullopt;
    BeatRecord b;
    b.type = *type;
    b.beat = static_cast<int>(*beat);
    b.startDate = read<DateTime>(r, "startDate");
    b.soundName = read<std::string>(r, "soundName");
    b.glowStyle = read<std::string>(r, "glowStyle");
    b.bgStyle = read<std::string>(r, "bgStyle");
    b.stopDate = read<DateTime>(r, "stopDate");
    b.duration = read<double>(r, "duration");
    return b;
}

}  // namespace

ProfileValue beatsToProfileValue(const BeatSequence& beats) {
    ProfileValue::Array items;
    items.reserve(beats.size());
    for (const auto& b : beats) {
        ProfileValue::Record r{{"type", b.type}, {"beat", b.beat}};
        putIfPresent(r, "startDate", b.startDate);
        putIfPresent(r, "soundName", b.soundName);
        putIfPresent(r, "glowStyle", b.glowStyle);
        putIfPresent(r, "bgStyle", b.bgStyle);
        putIfPresent(r, "stopDate", b.stopDate);
        putIfPresent(r, "duration", b.duration);
        items.emplace_back(std::move(r));
    }
    return items;
}

std::optional<BeatSequence> beatsFromProfileValue(const ProfileValue& value) {
    const auto* items = value.as<ProfileValue::Array>();
    if (!items) return std::nullopt;
    BeatSequence beats;
    beats.reserve(items->size());
    for (const auto& item : *items) {
        const auto* r = item.as<ProfileValue::Record>();
        // Skipping a bad item would shorten the recording unnoticed, so reading stops here.
        if (!r) return std::nullopt;
        auto beat = beatFromRecord(*r);
        if (!beat) return std::nullopt;
        beats.push_back(std::move(*beat));
    }
    // An empty array arrives here as an empty sequence, which is distinct from nullopt.
    return beats;
}

}  // namespace veltrino::app
