// The fixtures.lst reader over any bytes: a file reads as its fixtures and pending lines, or
// is refused as a whole with a file error; what it reads is written back as lines that read
// as the same fixtures, so a list the programs rewrite never changes what it says.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/file_error.h"
#include "common/fixture_list.h"
#include "common/text.h"
#include "fuzz/fuzz_support.h"

using namespace korvel;
using korvel::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile scratch("fixtures");
    scratch.write(data, size);
    FixtureFileContents contents;
    try {
        contents = read_fixture_file(scratch.path());
    } catch (const FileError& error) {
        check(error.error_number == 0, "a regular file of any bytes is refused only for its contents");
        return 0;
    }
    std::string written;
    for (const Fixture& fixture : contents.fixtures) {
        check(!fixture.home.empty() && fixture.home.size() <= 255 && !fixture.guest.empty() &&
                  fixture.guest.size() <= 255,
              "names of 1 to 255 bytes");
        const std::string line = format_fixture_line(fixture);
        check(line.ends_with("\r\n") && !has_control_byte(line.substr(0, line.size() - 2)), "one line to an editor");
        check(parse_fixture_line(std::string_view(line).substr(0, line.size() - 2)) == fixture, "a line reads back");
        written.append(line);
    }
    for (const PendingTakeOff& pending : contents.pending) {
        const std::string line = format_pending_line(pending);
        check(parse_pending_line(std::string_view(line).substr(0, line.size() - 2)) == pending,
              "a pending line reads back");
        written.append(line);
    }
    scratch.write(reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
    const FixtureFileContents again = read_fixture_file(scratch.path());
    check(again.fixtures == contents.fixtures && again.pending == contents.pending && !again.cut_last_line,
          "the list written back reads as the same list");
    return 0;
}
