// The block writer the page is made with. The page goes into one block of bytes at a cursor
// and out to its sink a block at a time, so a long season's page is never held whole.
//
// Text goes in with add() and number(). A line the page writes hundreds of thousands of
// times may instead ask for room for its longest form once (room()) and be written into
// that room piece by piece (PageRoom's put helpers), then closed with end(). Where the
// room checks are on (a build without NDEBUG, and every sanitizer build), every put checks
// that it stays within the room it was given, and the writer that no text goes in while a
// room is open: a room asked too small stops the program there, before a byte goes out.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "common/replace_file.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_PAGE_ROOM_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEL_PAGE_ROOM_CHECKS 1
#endif
#endif
#if !defined(KORVEL_PAGE_ROOM_CHECKS) && !defined(NDEBUG)
#define KORVEL_PAGE_ROOM_CHECKS 1
#endif

namespace korvel {

#ifdef KORVEL_PAGE_ROOM_CHECKS
inline constexpr bool PAGE_ROOM_CHECKED = true;
#else
inline constexpr bool PAGE_ROOM_CHECKED = false;
#endif

// Receives the page piece by piece, in order.
using PageSink = std::function<void(std::string_view)>;

// Tells what broke the rule of the room on standard error and aborts.
[[noreturn]] void page_room_broken(const char* what, std::size_t bytes, std::size_t room_left);

// Room for a number (the 20 characters of the lowest std::int64_t, and more) and the
// most a date takes ("-128.-128").
constexpr std::size_t NUMBER_ROOM = 24;
constexpr std::size_t DATE_ROOM = 2 * NUMBER_ROOM + 1;

// Room asked of a PageWriter, written from its start.
class PageRoom {
public:
    template <std::size_t N>
    void put(const char (&text)[N]) {
        claim(N - 1, "a text");
        std::memcpy(at_, text, N - 1);
        at_ += N - 1;
    }
    void put(std::string_view text) {
        claim(text.size(), "a text");
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void put(char c) {
        claim(1, "a character");
        *at_++ = c;
    }
    // Most figures of a game are under 100: those are written by hand, the rest by to_chars.
    void put_number(std::int64_t value) {
        if (value >= 0 && value < 10) {
            claim(1, "a number");
            *at_++ = static_cast<char>('0' + value);
        } else if (value >= 10 && value < 100) {
            claim(2, "a number");
            at_[0] = static_cast<char>('0' + value / 10);
            at_[1] = static_cast<char>('0' + value % 10);
            at_ += 2;
        } else {
            const std::to_chars_result written = std::to_chars(at_, end_, value);
            if (PAGE_ROOM_CHECKED && written.ec != std::errc()) {
                char digits[NUMBER_ROOM];
                const char* digits_end = std::to_chars(digits, digits + sizeof digits, value).ptr;
                page_room_broken("a number", static_cast<std::size_t>(digits_end - digits), left());
            }
            at_ = written.ptr;
        }
    }
    void put_date(std::int8_t day, std::int8_t month) {
        put_number(day);
        put('.');
        put_number(month);
    }

private:
    friend class PageWriter;
    PageRoom(char* at, char* end) : at_(at), end_(end) {}
    std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }
    void claim(std::size_t bytes, const char* what) const {
        if (PAGE_ROOM_CHECKED && bytes > left()) page_room_broken(what, bytes, left());
    }

    char* at_;
    char* end_;  // of the room asked for
};

class PageWriter {
public:
    // The block goes out when it holds PIECE_BYTES or more: two of the page file's blocks
    // of writing, so that each piece goes to the file as it is.
    static constexpr std::size_t PIECE_BYTES = 2 * ReplacedFile::BLOCK_BYTES;

    explicit PageWriter(const PageSink& sink);

    void add(std::string_view text) {
        reserve(text.size());
        std::memcpy(block_.data() + used_, text.data(), text.size());
        advance(text.size());
    }
    void number(std::int64_t value) {
        char digits[NUMBER_ROOM];
        const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        add(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }

    // At least `bytes` of room at the cursor, written with the PageRoom and closed by end().
    PageRoom room(std::size_t bytes) {
        reserve(bytes);
        if (PAGE_ROOM_CHECKED) room_open_ = true;
        char* at = block_.data() + used_;
        return PageRoom(at, at + bytes);
    }
    void end(const PageRoom& room) {
        if (PAGE_ROOM_CHECKED) end_checked(room);
        advance(static_cast<std::size_t>(room.at_ - (block_.data() + used_)));
    }

    // Hands what the block holds to the sink.
    void flush();

private:
    // What a room may hold past PIECE_BYTES without a larger block: a game line's most.
    static constexpr std::size_t SPARE_BYTES = std::size_t{1} << 14;

    void reserve(std::size_t bytes) {
        if (PAGE_ROOM_CHECKED && room_open_) page_room_broken("a text while a room is open", bytes, 0);
        if (bytes > block_.size() - used_) make_room(bytes);
    }
    void advance(std::size_t bytes) {
        used_ += bytes;
        if (used_ >= PIECE_BYTES) flush();
    }
    void make_room(std::size_t bytes);
    void end_checked(const PageRoom& room);

    const PageSink& sink_;
    std::vector<char> block_;
    std::size_t used_ = 0;
    bool room_open_ = false;  // kept where the room checks are on
};

}  // namespace korvel
