/*
 * Turns the raw bytes a console wrote into plain text, pages, colours and lines that a test can
 * compare, and builds fixture records and the files that hold them. Each view of the screen rests
 * on walk, which alone knows the escape sequences and hands what it finds to callbacks; last_page
 * and lines work on the string that text makes. For results files, season_bytes encodes the
 * records, write_results stores those bytes and read_results decodes them again.
 */
#include "support/screen.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/team_list.h"
#include "manager/operations.h"

namespace korvel::test {

namespace {

// Walks the raw output: calls on_text for plain bytes, on_colour for SGR colours and
// on_clear for ESC[2J.
template <typename Text, typename ColourFn, typename Clear>
void walk(const std::string& raw, Text on_text, ColourFn on_colour, Clear on_clear) {
    std::size_t i = 0;
    while (i < raw.size()) {
        // An ESC that ends the output, or has no '[' after it, is no sequence here and goes to
        // on_text as a plain byte.
        if (raw[i] == '\x1b' && i + 1 < raw.size() && raw[i + 1] == '[') {
            // Digits and ';' lie below 0x40, so the first byte from 0x40 to 0x7E ends the
            // sequence: for ESC[97m at i = 0, j stops at 4 and params is "97".
            std::size_t j = i + 2;
            while (j < raw.size() && !(raw[j] >= 0x40 && raw[j] <= 0x7E)) ++j;
            const std::string params = raw.substr(i + 2, j - i - 2);
            // A sequence cut off by the end of the output gets '\0', which matches no branch, so
            // it is dropped without a callback.
            const char final_byte = j < raw.size() ? raw[j] : '\0';
            if (final_byte == 'm') {
                if (params == "97") on_colour(std::optional<Colour>(Colour::white));
                else if (params == "32") on_colour(std::optional<Colour>(Colour::green));
                else if (params == "31") on_colour(std::optional<Colour>(Colour::red));
                else on_colour(std::optional<Colour>());
            } else if (final_byte == 'J') {
                on_clear();
            }
            i = j + 1;
            continue;
        }
        on_text(raw[i]);
        ++i;
    }
}

}  // namespace

std::string Screen::text() const {
    std::string out;
    walk(
        raw, [&](char c) { out.push_back(c); }, [](std::optional<Colour>) {}, [&]() { out.push_back('\f'); });
    return out;
}

std::string Screen::last_page() const {
    const std::string all = text();
    // For "a\fb\fc" the page is "c"; when nothing follows the last clear, the page is empty.
    const std::size_t clear = all.rfind('\f');
    return clear == std::string::npos ? all : all.substr(clear + 1);
}

std::string Screen::coloured() const {
    std::string out;
    walk(
        raw, [&](char c) { out.push_back(c); },
        [&](std::optional<Colour> colour) {
            // A marker goes out for each colour sequence, even one that sets the colour already in
            // force.
            if (!colour) out.append("<default>");
            else if (*colour == Colour::white) out.append("<w>");
            else if (*colour == Colour::green) out.append("<g>");
            else out.append("<r>");
        },
        [&]() { out.append("<clear>"); });
    return out;
}

std::optional<Colour> Screen::colour_at(std::string_view needle, std::size_t occurrence) const {
    std::string plain;
    std::vector<std::optional<Colour>> colours;
    // Unset stands for the default colour. A clear leaves it alone, as only a colour sequence
    // changes it.
    std::optional<Colour> current;
    walk(
        raw,
        [&](char c) {
            plain.push_back(c);
            colours.push_back(current);
        },
        [&](std::optional<Colour> colour) { current = colour; },
        [&]() {
            // A clear takes an entry in both, or each later position in plain would point at the
            // wrong colour.
            plain.push_back('\f');
            colours.push_back(current);
        });
    std::size_t pos = plain.find(needle);
    // Occurrences count from 0, and the search resumes one byte further on, so overlapping matches
    // count: "aa" is found twice in "aaa".
    for (std::size_t n = 0; n < occurrence && pos != std::string::npos; ++n) pos = plain.find(needle, pos + 1);
    if (pos == std::string::npos) throw std::runtime_error("not on the screen: " + std::string(needle));
    return colours[pos];
}

std::vector<std::string> Screen::lines() const {
    // One line is there from the start, so an empty screen gives one empty line and "a\n" gives
    // "a" and "".
    std::vector<std::string> out(1);
    for (char c : text()) {
        if (c == '\n') out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

// Members are initialised in the order the class declares them, so folder and console exist before
// session is given them.
ScreenTest::ScreenTest(std::string typed) : in(std::move(typed)), console(in, out), session(console, folder.path()) {}

void ScreenTest::type(std::string_view more) {
    // Takes only what is still unread: after "a\n" of "a\nb\n" was read, typing "c\n" leaves
    // "b\nc\n". The clear drops an end-of-file state from earlier reading, which would stop the
    // new lines from being read.
    const std::string rest(std::istreambuf_iterator<char>(in), {});
    in.clear();
    in.str(rest + std::string(more));
}

GameSlot game(std::string_view home, std::string_view guest, int home_score, int guest_score,
              std::string_view overtime) {
    GameSlot slot;
    slot.home.assign(home);
    slot.guest.assign(guest);
    slot.home_score = static_cast<std::int16_t>(home_score);
    slot.guest_score = static_cast<std::int16_t>(guest_score);
    slot.overtime.assign(overtime);
    return slot;
}

DayRecord day_of(int day, int month, std::vector<GameSlot> games, int complete) {
    DayRecord record;
    record.complete = static_cast<std::uint8_t>(complete);
    record.day = static_cast<std::int8_t>(day);
    record.month = static_cast<std::int8_t>(month);
    // Every slot gets the placeholder first, so those without a game are filled too; games beyond
    // the record's last slot are dropped.
    for (GameSlot& slot : record.games) slot = placeholder_slot();
    for (std::size_t i = 0; i < games.size() && i < record.games.size(); ++i) record.games[i] = games[i];
    return record;
}

std::string games_text(const DayRecord& record) {
    std::string text = std::to_string(record.day);
    text.append(".").append(std::to_string(record.month)).append(":");
    for (const GameSlot& slot : record.games) {
        if (slot.is_empty()) continue;
        text.append(" ").append(slot.home.view()).append("-").append(slot.guest.view()).append(" ");
        text.append(std::to_string(slot.home_score)).append(":").append(std::to_string(slot.guest_score));
        if (slot.is_overtime()) text.append(" OT");
    }
    return text;
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open shows up here as well, since writing to a stream that did not open leaves it
    // failed.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string banner() {
    ScreenTest t;
    show_welcome(t.session);
    return t.screen().last_page();
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string season_bytes(const std::vector<DayRecord>& records) {
    std::string bytes;
    for (const DayRecord& record : records) {
        const RecordBytes encoded = encode_record(record);
        bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    }
    return bytes;
}

void write_results(const std::filesystem::path& path, const std::vector<DayRecord>& records) {
    write_file(path, season_bytes(records));
}

std::vector<DayRecord> read_results(const std::filesystem::path& path) {
    const std::string bytes = read_file(path);
    // An empty file passes and gives no records. The check also ensures that each fixed-size span
    // below has RECORD_SIZE bytes to cover.
    if (bytes.size() % RECORD_SIZE != 0) throw std::runtime_error("not whole records: " + path.string());
    std::vector<DayRecord> records;
    for (std::size_t at = 0; at < bytes.size(); at += RECORD_SIZE) {
        records.push_back(decode_record(std::span<const std::uint8_t, RECORD_SIZE>(
            reinterpret_cast<const std::uint8_t*>(bytes.data() + at), RECORD_SIZE)));
    }
    return records;
}

void write_team_list(const std::filesystem::path& path, const std::vector<std::string>& names) {
    // As a hand-edited list may be: the names go in unchecked, where the team list writer
    // refuses those that would not read back.
    std::string text = std::to_string(names.size()) + "\r\n";
    // Alpha and Beta give "2\r\nAlpha\r\nBeta\r\n".
    for (const std::string& name : names) text.append(name).append("\r\n");
    write_file(path, text);
}

}  // namespace korvel::test
