// The row of one place of a standings table, as korvel2 shows it and writes it to
// schedule.tbl: the name's first TABLE_NAME_SHOWN bytes, then the kind's figures in their
// columns.
#pragma once

#include <cstddef>
#include <string>

#include "season/table_kind.h"

namespace korvel {

// Bytes of a name shown in a row, never splitting a character (the tally compares the
// whole name).
constexpr std::size_t TABLE_NAME_SHOWN = 25;

std::string format_standing_row(TableKind kind, const TeamStanding& place);

}  // namespace korvel
