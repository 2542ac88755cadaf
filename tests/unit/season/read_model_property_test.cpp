// What the season's read model is built on, against plain models: a record read where it
// lies (RecordView) against the decoded record, and the name numbering (NameTable)
// against a std::map numbering names in the order first met. Random inputs from fixed
// seeds, so a failure comes back on every run.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/data_file.h"
#include "common/results_file.h"
#include "season/name_table.h"
#include "support/scratch.h"

namespace korvel {
namespace {

// Record bytes of every kind a damaged or hostile file holds: any length byte (above the
// room too) and any text bytes, scores over the whole 16-bit range with many empty slots,
// and dates that are often the sentinel's.
RecordBytes random_record(std::mt19937_64& random) {
    RecordBytes bytes{};
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    std::uniform_int_distribution<int> choice(0, 3);
    if (choice(random) == 0) {
        bytes[record_layout::DAY] = static_cast<std::uint8_t>(SENTINEL_DAY);
        bytes[record_layout::MONTH] = static_cast<std::uint8_t>(SENTINEL_MONTH);
    }
    for (std::size_t i = 0; i < GAMES_PER_DAY; ++i) {
        std::uint8_t* slot = bytes.data() + record_layout::FIRST_SLOT + i * SLOT_SIZE;
        // Short lengths are the usual case; the random byte above keeps every other one.
        if (choice(random) == 0)
            slot[record_layout::HOME_NAME] = static_cast<std::uint8_t>(slot[record_layout::HOME_NAME] % 20);
        if (choice(random) == 0)
            slot[record_layout::OVERTIME] = static_cast<std::uint8_t>(slot[record_layout::OVERTIME] % 4);
        if (choice(random) == 0) {
            slot[record_layout::HOME_SCORE] = static_cast<std::uint8_t>(EMPTY_SCORE);
            slot[record_layout::HOME_SCORE + 1] = 0;
        }
    }
    return bytes;
}

void expect_view_reads_as_decoded(const RecordView& view, const DayRecord& decoded, const std::string& where) {
    EXPECT_EQ(view.day(), decoded.day) << where;
    EXPECT_EQ(view.month(), decoded.month) << where;
    EXPECT_EQ(view.is_sentinel(), decoded.is_sentinel()) << where;
    for (std::size_t i = 0; i < GAMES_PER_DAY; ++i) {
        const GameSlot& game = decoded.games[i];
        const RecordView::Slot slot = view.slot(i);
        const std::string in_slot = where + ", slot " + std::to_string(i);
        EXPECT_EQ(view.home_score(i), game.home_score) << in_slot;
        EXPECT_EQ(slot.home, game.home.view()) << in_slot;
        EXPECT_EQ(slot.guest, game.guest.view()) << in_slot;
        EXPECT_EQ(slot.home_score, game.home_score) << in_slot;
        EXPECT_EQ(slot.guest_score, game.guest_score) << in_slot;
        EXPECT_EQ(slot.overtime, game.overtime.view()) << in_slot;
        EXPECT_EQ(slot.is_empty(), game.is_empty()) << in_slot;
    }
}

TEST(RecordViewProperty, EverySlotReadsAsDecodeRecordReadsIt) {
    std::mt19937_64 random(20240611);
    for (int n = 0; n < 3000; ++n) {
        const RecordBytes bytes = random_record(random);
        const DayRecord decoded = decode_record(std::span<const std::uint8_t, RECORD_SIZE>(bytes));
        expect_view_reads_as_decoded(RecordView(bytes.data()), decoded, "record " + std::to_string(n));
        if (HasFailure()) return;
    }
}

// The file's buffered pass (next_view, next_date then decode_last, read_at) gives each
// record as decode_record gives its bytes, over a file longer than one buffer fill.
TEST(RecordViewProperty, AFilesRecordsReadWhereTheyLieAsDecoded) {
    std::mt19937_64 random(77);
    std::vector<RecordBytes> records;
    for (int n = 0; n < 300; ++n) records.push_back(random_record(random));
    test::Scratch folder;
    {
        PlainFile out(folder / "results.kln", "results.kln");
        for (const RecordBytes& record : records)
            out.write(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
        out.write("cut");  // stray bytes, left out
        out.close();
    }
    ResultsFile file;
    file.open(folder / "results.kln");
    ASSERT_EQ(file.record_count(), records.size());
    EXPECT_EQ(file.stray_bytes(), 3u);
    for (std::size_t n = 0; n < records.size(); ++n) {
        const DayRecord decoded = decode_record(std::span<const std::uint8_t, RECORD_SIZE>(records[n]));
        const std::string where = "record " + std::to_string(n);
        if (n % 3 == 2) {
            const RecordDate date = file.next_date();
            EXPECT_EQ(date.day, decoded.day) << where;
            EXPECT_EQ(date.month, decoded.month) << where;
            DayRecord whole;
            file.decode_last(whole);
            EXPECT_TRUE(encode_record(whole) == encode_record(decoded)) << where;
        } else {
            expect_view_reads_as_decoded(file.next_view(), decoded, where);
        }
        if (HasFailure()) return;
    }
    EXPECT_TRUE(file.at_end());
    // A jump back, then on from there.
    for (const std::uint64_t n : {std::uint64_t{150}, std::uint64_t{0}, std::uint64_t{298}}) {
        DayRecord back;
        file.read_at(n, back);
        EXPECT_TRUE(encode_record(back) ==
                    encode_record(decode_record(std::span<const std::uint8_t, RECORD_SIZE>(records[n]))))
            << "read_at " << n;
        expect_view_reads_as_decoded(file.next_view(),
                                     decode_record(std::span<const std::uint8_t, RECORD_SIZE>(records[n + 1])),
                                     "after read_at " + std::to_string(n));
    }
}

// The plain model: numbers in the order first met.
class NamesModel {
public:
    std::uint32_t number_of(const std::string& name) {
        const auto found = numbers_.find(name);
        if (found != numbers_.end()) return found->second;
        names_.push_back(name);
        return numbers_.emplace(name, static_cast<std::uint32_t>(names_.size() - 1)).first->second;
    }
    std::uint32_t size() const { return static_cast<std::uint32_t>(names_.size()); }
    const std::string& name(std::uint32_t n) const { return names_[n]; }

private:
    std::map<std::string, std::uint32_t> numbers_;
    std::vector<std::string> names_;
};

// Names that a table keyed by length and first and last eight bytes must still tell
// apart: long names alike at both ends, names a middle byte apart, the empty name, names
// of zero bytes and of the lengths around 8 and 16, and plain short ones.
std::vector<std::string> hostile_names(std::mt19937_64& random, std::size_t count) {
    std::vector<std::string> names = {"",  std::string(1, '\0'), std::string(2, '\0'),  std::string("a\0", 2),
                                      "a", std::string(8, '\0'), std::string(16, '\0'), std::string(17, '\0')};
    const std::string head = "HeadHead";
    const std::string tail = "TailTail";
    std::set<std::string> seen(names.begin(), names.end());
    const auto add = [&](std::string name) {
        if (seen.insert(name).second) names.push_back(std::move(name));
    };
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t kind = 0; names.size() < count; ++kind) {
        std::string name;
        switch (kind % 5) {
            case 0: {  // over 16 bytes, the same first and last eight bytes, any middle
                std::string middle(1 + random() % 40, 'm');
                for (char& c : middle) c = static_cast<char>(byte(random));
                name = head + middle + tail;
                break;
            }
            case 1: {  // one middle byte apart from a name met before
                name = head + std::string(1 + kind % 30, '.') + tail;
                name[8 + random() % (kind % 30 + 1)] = static_cast<char>(byte(random));
                break;
            }
            case 2:  // every length from 0 to 24, of few different bytes
                name = std::string(random() % 25, static_cast<char>('x' + random() % 3));
                if (!name.empty()) name[random() % name.size()] = static_cast<char>('a' + random() % 3);
                break;
            case 3:  // short team names
                name = "Team " + std::to_string(random() % 100000);
                break;
            default:  // up to the room of a stored name, any bytes
                name.resize(random() % (NAME_ROOM + 1));
                for (char& c : name) c = static_cast<char>(byte(random));
                break;
        }
        add(std::move(name));
    }
    return names;
}

TEST(NameTableProperty, NumbersNamesInTheOrderFirstMetAsAPlainMapDoes) {
    std::mt19937_64 random(5000);
    const std::vector<std::string> names = hostile_names(random, 5000);
    NameTable table;
    NamesModel model;
    std::size_t next_new = 0;
    // New names in order, interleaved with lookups of names met before (mostly the few
    // met first, as a season's games look its teams up).
    for (std::size_t step = 0; next_new < names.size(); ++step) {
        const bool new_name = next_new == 0 || random() % 3 == 0;
        const std::string& name =
            new_name ? names[next_new++]
                     : names[random() % 2 == 0 ? random() % std::min<std::size_t>(next_new, 20) : random() % next_new];
        const std::uint32_t expected = model.number_of(name);
        ASSERT_EQ(table.number_of(name), expected) << "step " << step << ", a name of " << name.size() << " bytes";
        ASSERT_EQ(table.size(), model.size()) << "step " << step;
    }
    ASSERT_EQ(table.size(), names.size());
    for (std::uint32_t n = 0; n < table.size(); ++n) ASSERT_EQ(table.name(n), model.name(n)) << n;
    // A moved table keeps its numbers: its keys are views of names it holds.
    NameTable moved = std::move(table);
    for (std::size_t i = 0; i < names.size(); i += 7) {
        ASSERT_EQ(moved.number_of(names[i]), model.number_of(names[i])) << i;
    }
    EXPECT_EQ(moved.size(), names.size());
    // Every name once more, in reverse, now that the table is full: no new numbers.
    for (std::size_t i = names.size(); i-- > 0;) ASSERT_EQ(moved.number_of(names[i]), model.number_of(names[i])) << i;
    EXPECT_EQ(moved.size(), names.size());
}

// A name looked up through a view of a buffer that changes afterwards (as the read block
// of results.kln does) keeps its number and its text.
TEST(NameTableProperty, ANameIsKeptNotTheViewItWasGivenBy) {
    NameTable table;
    std::string buffer = "Ash Seals of the North Shore";
    EXPECT_EQ(table.number_of(buffer), 0u);
    buffer.assign("Birch Owls of the North Shore");
    EXPECT_EQ(table.number_of(buffer), 1u);
    buffer.assign("Ash Seals of the North Shore");
    EXPECT_EQ(table.number_of(std::string_view(buffer)), 0u);
    buffer.assign(40, '?');
    EXPECT_EQ(table.name(0), "Ash Seals of the North Shore");
    EXPECT_EQ(table.name(1), "Birch Owls of the North Shore");
    EXPECT_EQ(table.size(), 2u);
}

}  // namespace
}  // namespace korvel
