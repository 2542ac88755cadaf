/*
 * Tries the one place in recent_ that a name's key selects, then the map. Only number_of refills
 * that place; find leaves the table unchanged.
 */
#include "season/name_table.h"

#include <cstring>

namespace korvel {

NameTable::Key NameTable::key_of(std::string_view name) {
    // Most names are eight bytes or longer: their ends are two fixed-size loads.
    Key key;
    if (name.size() >= 8) {
        std::memcpy(&key.head, name.data(), 8);
        // At 11 bytes the loads cover bytes 0 to 7 and 3 to 10, overlapping harmlessly.
        std::memcpy(&key.tail, name.data() + name.size() - 8, 8);
    } else if (!name.empty()) {
        std::memcpy(&key.head, name.data(), name.size());
        key.tail = key.head;
    }
    const std::uint64_t mixed = (key.head * 0x9E3779B97F4A7C15u) ^ (key.tail * 0xC2B2AE3D27D4EB4Fu) ^ name.size();
    // The top 10 bits give a place from 0 to 1023.
    key.at = static_cast<std::size_t>(mixed >> (64 - RECENT_BITS));
    return key;
}

std::uint32_t NameTable::number_of(std::string_view name) {
    const Key key = key_of(name);
    Recent& entry = recent_[key.at];
    if (is_recent(entry, key, name)) return entry.number;
    std::uint32_t number = size();
    const auto found = numbers_.find(name);
    if (found != numbers_.end()) {
        number = found->second;
    } else {
        names_.emplace_back(name);
        // The key must view the stored string, since the caller's bytes may not outlive the call.
        numbers_.emplace(names_.back(), number);
    }
    // Replaces whichever name held this place; that one is still found through the map.
    entry = Recent{key.head, key.tail, static_cast<std::uint32_t>(name.size()), number};
    return number;
}

std::uint32_t NameTable::find(std::string_view name) const {
    const Key key = key_of(name);
    const Recent& entry = recent_[key.at];
    if (is_recent(entry, key, name)) return entry.number;
    const auto found = numbers_.find(name);
    return found == numbers_.end() ? NONE : found->second;
}

}  // namespace korvel
