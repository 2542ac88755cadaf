// The block writer of korvelweb's page: what reaches the sink, the put helpers of a room,
// and the room checks that stop a write past the room it asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tools/korvelweb/page_writer.h"

namespace korvel {
namespace {

struct Pieces {
    std::vector<std::string> pieces;
    PageSink sink() {
        return [this](std::string_view piece) { pieces.emplace_back(piece); };
    }
    std::string joined() const {
        std::string all;
        for (const std::string& piece : pieces) all += piece;
        return all;
    }
};

// The text as the writer has it, written into one room of `bytes`.
template <typename Write>
std::string in_room(std::size_t bytes, Write write) {
    Pieces out;
    const PageSink sink = out.sink();
    PageWriter writer(sink);
    PageRoom room = writer.room(bytes);
    write(room);
    writer.end(room);
    writer.flush();
    return out.joined();
}

// A piece is at least PIECE_BYTES long, but for the last and one that a text too large for
// what is left of the block sends out early; such a text goes out as a piece of its own.
TEST(PageWriter, HandsOnTheTextInOrderInPiecesOfAtLeastTwoFileBlocks) {
    Pieces out;
    const PageSink sink = out.sink();
    std::string expected;
    const std::string large(3 * PageWriter::PIECE_BYTES, 'L');
    {
        PageWriter writer(sink);
        // Lines of every length up to 300 bytes, a number now and then, and one text larger
        // than the whole block, until more than eight pieces' worth is written.
        for (std::size_t i = 0; expected.size() < 8 * PageWriter::PIECE_BYTES; ++i) {
            const std::string line(i % 301, static_cast<char>('a' + i % 26));
            writer.add(line);
            expected += line;
            if (i % 7 == 0) {
                writer.number(-static_cast<std::int64_t>(i));
                expected += std::to_string(-static_cast<std::int64_t>(i));
            }
            if (i == 2000) {
                writer.add(large);
                expected += large;
            }
        }
        EXPECT_GE(out.pieces.size(), 5u);
        EXPECT_LT(out.joined().size(), expected.size()) << "the last piece waits for flush()";
        writer.flush();
        writer.flush();  // nothing more
    }
    EXPECT_EQ(out.joined(), expected);
    const auto whole = std::find(out.pieces.begin(), out.pieces.end(), large);
    ASSERT_NE(whole, out.pieces.end()) << "the large text as one piece";
    const auto early = whole - 1;
    for (auto piece = out.pieces.begin(); piece + 1 != out.pieces.end(); ++piece) {
        if (piece != early) {
            EXPECT_GE(piece->size(), PageWriter::PIECE_BYTES) << piece - out.pieces.begin();
        }
    }
    for (const std::string& piece : out.pieces) EXPECT_FALSE(piece.empty());
}

TEST(PageWriter, ARoomKeepsWhatItsPutsWrote) {
    struct Case {
        std::int64_t number;
        const char* shown;
    };
    const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    for (const Case& c : {Case{0, "0"}, Case{9, "9"}, Case{10, "10"}, Case{99, "99"}, Case{100, "100"}, Case{-1, "-1"},
                          Case{-128, "-128"}, Case{32767, "32767"}, Case{lowest, "-9223372036854775808"}}) {
        EXPECT_EQ(in_room(NUMBER_ROOM, [&c](PageRoom& room) { room.put_number(c.number); }), c.shown);
    }
    EXPECT_EQ(in_room(DATE_ROOM, [](PageRoom& room) { room.put_date(-128, -128); }), "-128.-128");
    EXPECT_EQ(in_room(DATE_ROOM, [](PageRoom& room) { room.put_date(5, 12); }), "5.12");
    EXPECT_EQ(in_room(64,
                      [](PageRoom& room) {
                          room.put("<li>");
                          room.put(std::string_view("Ash"));
                          room.put('-');
                          room.put(std::string_view("Birch"));
                      }),
              "<li>Ash-Birch");
    // A room asked larger than the whole block.
    const std::string large(3 * PageWriter::PIECE_BYTES, 'x');
    EXPECT_EQ(in_room(large.size() + 1,
                      [&large](PageRoom& room) {
                          room.put(std::string_view(large));
                          room.put('!');
                      }),
              large + "!");
}

// Where the checks are on (the sanitizer build and any build without NDEBUG), a room asked
// too small stops the program at the first write past it.
TEST(PageWriter, AWritePastTheRoomAskedForStopsTheProgram) {
    if (!PAGE_ROOM_CHECKED) GTEST_SKIP() << "the room checks are off in this build (NDEBUG, no sanitizer)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* broken = "the page writer's room is broken";
    EXPECT_DEATH(in_room(4, [](PageRoom& room) { room.put("<li>x"); }), broken);
    EXPECT_DEATH(in_room(4,
                         [](PageRoom& room) {
                             room.put("<li>");
                             room.put('x');
                         }),
                 broken);
    EXPECT_DEATH(in_room(2, [](PageRoom& room) { room.put_number(100); }), broken);
    EXPECT_DEATH(in_room(1, [](PageRoom& room) { room.put_number(10); }), broken);
    EXPECT_DEATH(in_room(3, [](PageRoom& room) { room.put_date(1, 10); }), broken);
    EXPECT_DEATH(in_room(5, [](PageRoom& room) { room.put(std::string_view("Birch!")); }), broken);
    EXPECT_DEATH(in_room(5, [](PageRoom& room) { room.put_number(-10000); }), broken);
    // No text goes in while a room is open, and a room ends once.
    const PageSink sink = [](std::string_view) {};
    EXPECT_DEATH(
        {
            PageWriter writer(sink);
            PageRoom room = writer.room(8);
            writer.add("x");
            writer.end(room);
        },
        broken);
    EXPECT_DEATH(
        {
            PageWriter writer(sink);
            PageRoom room = writer.room(8);
            writer.end(room);
            writer.end(room);
        },
        broken);
}

}  // namespace
}  // namespace korvel
