// korvelweb's page of any season folder. The input is split at its first zero byte:
// teamlist.lst is what comes before it, results.kln what comes after it (no zero byte: a
// team list and an empty results.kln). Team lists holding a zero byte are the team list
// fuzzer's. Both files go into one scratch folder for the whole run, and the page is made
// as the program makes it. A page is written, or a file error told and nothing written;
// a written page is well-formed UTF-8 without control characters, names the days and
// games the bytes hold, and is the page made again from the same folder.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "common/console.h"
#include "common/file_error.h"
#include "common/results_file.h"
#include "common/team_list.h"
#include "common/text.h"
#include "fuzz/fuzz_support.h"
#include "tools/korvelweb/html_text.h"
#include "tools/korvelweb/season_data.h"
#include "tools/korvelweb/season_page.h"
#include "tools/korvelweb/web_run.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

// A folder for the whole run, removed at the end; in memory where /dev/shm is writable,
// so that the page's flush to disk is cheap.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        pattern.append("/korvel-fuzz-page-XXXXXX");
        check(mkdtemp(pattern.data()) != nullptr, "scratch folder");
        path_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    check(fd >= 0, "scratch file");
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        check(n > 0, "scratch write");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
}

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    check(static_cast<bool>(in), "the page reads back");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Strict UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF) with no control
// character but the line feed: what html_text leaves of any data byte.
bool is_clean_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if ((lead < 0x20 && lead != '\n') || lead == 0x7f) return false;
            ++i;
            continue;
        }
        const std::size_t more = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
        if (more == 0 || lead > 0xf4 || i + more >= text.size()) return false;
        std::uint32_t code = lead & (0x3fu >> more);
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = code << 6 | (next & 0x3fu);
        }
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[more] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        if (code >= 0x80 && code <= 0x9f) return false;
        i += more + 1;
    }
    return true;
}

// The counts the message gives, taken from the bytes themselves: every whole record but
// those dated 30.2, and their slots whose home score is not 33.
std::string expected_counts(std::string_view results) {
    std::uint64_t days = 0;
    std::uint64_t games = 0;
    for (std::size_t at = 0; at + RECORD_SIZE <= results.size(); at += RECORD_SIZE) {
        const auto* record = reinterpret_cast<const std::uint8_t*>(results.data() + at);
        if (static_cast<std::int8_t>(record[record_layout::DAY]) == SENTINEL_DAY &&
            static_cast<std::int8_t>(record[record_layout::MONTH]) == SENTINEL_MONTH)
            continue;
        ++days;
        for (std::size_t slot = 0; slot < GAMES_PER_DAY; ++slot) {
            const std::uint8_t* slot_bytes = record + record_layout::FIRST_SLOT + slot * SLOT_SIZE;
            if (record_layout::get_int16(slot_bytes + record_layout::HOME_SCORE) != EMPTY_SCORE) ++games;
        }
    }
    return count_of(days, "day", "days") + ", " + count_of(games, "game", "games") + ", ";
}

// The tables order their places in n - 1 passes over neighbours (the ordering, ties
// included, is the screen's), so a page's time grows with the square of the places: some
// 7 s for 32767 places in a release build, minutes under the fuzzer's instrumentation.
// Lists longer than this are left to bench/; the page of what is fuzzed stays in
// milliseconds.
constexpr std::int16_t PLACES_FUZZED_MAX = 1000;

bool too_many_places(const std::filesystem::path& team_list) {
    TextLineReader list(team_list);
    std::string line;
    if (!list.next_line(line)) return false;
    try {
        return parse_team_count(line).value_or(0) > PLACES_FUZZED_MAX;
    } catch (const FileError&) {
        return false;  // refused by the page too, before any ordering
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view teams = input.substr(0, split);
    const std::string_view results = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    write_bytes(folder.path() / "teamlist.lst", teams);
    write_bytes(folder.path() / "results.kln", results);
    if (too_many_places(folder.path() / "teamlist.lst")) return 0;
    const std::filesystem::path page_path = folder.path() / "season.html";
    std::filesystem::remove(page_path);

    std::istringstream in;
    std::ostringstream out;
    Console console(in, out, Console::Options{});
    const int code = write_season_page(console, folder.path(), "season.html");
    console.flush();
    const std::string told = out.str();
    if (code != 0) {
        check(code == 1, "0 or 1");
        check(!std::filesystem::exists(page_path), "no page after a file error");
        check(told.find("teamlist.lst") != std::string::npos, "only teamlist.lst's count can be refused");
        return 0;
    }
    const std::string page = read_bytes(page_path);
    check(page.rfind("<!DOCTYPE html>\n", 0) == 0, "the page starts as a page");
    check(page.size() >= 8 && page.compare(page.size() - 8, 8, "</html>\n") == 0, "the page ends as a page");
    check(page.find("<script") == std::string::npos, "no script");
    check(is_clean_utf8(page), "UTF-8 without control characters");
    check(told.find("Wrote season.html: " + expected_counts(results)) != std::string::npos, "the counts told");
    check(season_page(read_season(folder.path())) == page, "the same folder gives the same page");
    return 0;
}
