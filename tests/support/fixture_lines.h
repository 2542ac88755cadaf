// Fixtures for the tests of fixtures.lst: one fixture in a line of code, a list as its bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/fixture_list.h"

namespace korvel::test {

inline Fixture fixture(int day, int month, std::string home, std::string guest,
                       FixtureStatus status = FixtureStatus::scheduled) {
    return Fixture{static_cast<std::int8_t>(day), static_cast<std::int8_t>(month), std::move(home), std::move(guest),
                   status};
}

// The file as the writer makes it.
inline std::string list_bytes(const std::vector<Fixture>& fixtures) {
    std::string text;
    for (const Fixture& f : fixtures) text.append(format_fixture_line(f));
    return text;
}

}  // namespace korvel::test
