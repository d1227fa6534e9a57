#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace veltrino::amf {

namespace written_index {
// Its address, which differs from run to run, seeds the text hash.
inline const char seedAnchor = 0;
}  // namespace written_index

// A writer's reference table turned around: what it has written, and the index each took. Looked
// up for every field name and child a writer writes, so it is one flat array of slots probed in
// order from a cheap hash, with no allocation per entry. Key is std::string_view (texts by
// content) or const void* (children by identity); the keys must outlive the index.
template <class Key>
class WrittenIndex {
public:
    // The index key took when it was entered; else nothing, after entering it with index next when
    // enter holds.
    std::optional<std::uint32_t> findOrEnter(Key key, std::uint32_t next, bool enter = true) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        const std::uint64_t hash = hashOf(key);
        const auto tag = static_cast<std::uint32_t>(hash >> 32) | 1u;  // 0 marks a free slot
        for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
            Slot& slot = slots_[at];
            if (slot.tag == 0) {
                if (enter) {
                    slot = Slot{key, tag, next};
                    ++count_;
                }
                return std::nullopt;
            }
            if (slot.tag == tag && slot.key == key) return slot.index;
        }
    }

    [[nodiscard]] std::size_t size() const { return count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }

private:
    struct Slot {
        Key key{};
        std::uint32_t tag = 0;
        std::uint32_t index = 0;
    };

    static std::uint64_t mix(std::uint64_t h) {
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ULL;
        h ^= h >> 32;
        return h;
    }

    static std::uint64_t load(const char* at, std::size_t bytes) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, bytes);
        return word;
    }

    // Field names and short texts dominate: up to 16 bytes are two loads, longer texts a load per
    // 8 bytes. A seed from where the program was loaded keeps outside texts from being chosen to
    // collide.
    static std::uint64_t hashOf(std::string_view text) {
        static const auto seed =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&written_index::seedAnchor));
        const char* p = text.data();
        std::size_t n = text.size();
        std::uint64_t h = seed ^ (n * 0x9E3779B97F4A7C15ULL);
        if (n >= 8) {
            for (; n > 16; p += 8, n -= 8) h = (h ^ load(p, 8)) * 0xBF58476D1CE4E5B9ULL;
            h = (h ^ load(p, 8)) * 0x94D049BB133111EBULL;
            h = (h ^ load(p + n - 8, 8)) * 0xBF58476D1CE4E5B9ULL;
        } else if (n >= 4) {
            h = (h ^ ((load(p, 4) << 32) | load(p + n - 4, 4))) * 0x94D049BB133111EBULL;
        } else if (n > 0) {
            const auto byte = [](char c) {
                return static_cast<std::uint64_t>(static_cast<unsigned char>(c));
            };
            h = (h ^ (byte(p[0]) << 16 | byte(p[n / 2]) << 8 | byte(p[n - 1]))) * 0x94D049BB133111EBULL;
        }
        return mix(h);
    }
    static std::uint64_t hashOf(const void* identity) {
        return mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(identity)) *
                   0x9E3779B97F4A7C15ULL);
    }

    [[nodiscard]] std::size_t mask() const { return slots_.size() - 1; }

    void grow() {
        std::vector<Slot> old(slots_.empty() ? 32 : slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.tag == 0) continue;
            std::size_t at = hashOf(slot.key) & mask();
            while (slots_[at].tag != 0) at = (at + 1) & mask();
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace veltrino::amf
