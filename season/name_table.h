// Names as numbers: each different name once, numbered in the order first met. A season
// has few names and a long one has millions of games, so whatever keeps games keeps the
// numbers of their names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvel {

class NameTable {
public:
    static constexpr std::uint32_t NONE = static_cast<std::uint32_t>(-1);

    NameTable() = default;
    // The numbers are keyed by views of the names held, which a move keeps and a copy would not.
    NameTable(const NameTable&) = delete;
    NameTable& operator=(const NameTable&) = delete;
    NameTable(NameTable&&) = default;
    NameTable& operator=(NameTable&&) = default;

    // The name's number; a name not met before is added with the next number.
    std::uint32_t number_of(std::string_view name);
    // The name's number, or NONE for a name not in the table.
    std::uint32_t find(std::string_view name) const;
    std::string_view name(std::uint32_t number) const { return names_[number]; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(names_.size()); }

private:
    // The few names of a season come again and again: the names met last are also kept in
    // a small table under their length and their first and last eight bytes, which are the
    // whole name up to 16 bytes (a longer one is compared whole), tried before the map.
    // Each name has one place in it, which the name met last there takes.
    struct Recent {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::uint32_t length = NO_LENGTH;
        std::uint32_t number = 0;
    };
    struct Key {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::size_t at = 0;  // its place in recent_
    };
    static Key key_of(std::string_view name);
    bool is_recent(const Recent& entry, const Key& key, std::string_view name) const {
        return entry.length == name.size() && entry.head == key.head && entry.tail == key.tail &&
               (name.size() <= 16 || names_[entry.number] == name);
    }

    static constexpr std::uint32_t NO_LENGTH = static_cast<std::uint32_t>(-1);
    static constexpr std::size_t RECENT_BITS = 10;
    static constexpr std::size_t RECENT_SIZE = std::size_t{1} << RECENT_BITS;

    std::deque<std::string> names_;  // a deque, so that the keys below stay where they are
    std::unordered_map<std::string_view, std::uint32_t> numbers_;
    std::array<Recent, RECENT_SIZE> recent_{};
};

}  // namespace korvel
