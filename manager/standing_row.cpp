#include "manager/standing_row.h"

#include <string_view>
#include <utility>

#include "common/text.h"

namespace korvel {

namespace {

// Builds a row from the left; widths count characters, as the screen shows them.
class RowText {
public:
    void add(std::string_view text) {
        text_.append(text);
        width_ += utf8_width(text);
    }
    void add(std::int64_t value) { add(std::to_string(value)); }
    // A figure that starts at column `at` at the earliest (RIGHT_AFTER: where the row
    // stands), with the two blanks that follow every figure.
    static constexpr std::size_t RIGHT_AFTER = 0;
    void column(std::size_t at, std::int64_t value) {
        fill_to(at);
        add(value);
        add("  ");
    }
    void fill_to(std::size_t columns) {
        if (width_ < columns) {
            text_.append(columns - width_, ' ');
            width_ = columns;
        }
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
    std::size_t width_ = 0;
};

}  // namespace

std::string format_standing_row(TableKind kind, const TeamStanding& place) {
    RowText row;
    row.add(utf8_prefix_bytes(place.name, TABLE_NAME_SHOWN));
    row.add(" ");
    row.column(14, place.won);
    switch (kind) {
        case TableKind::nba: {
            const std::int64_t shown = shown_games(place);
            row.column(18, place.lost);
            row.fill_to(22);
            row.add("  ");
            row.add(format_hundredths(100 * place.won, shown));
            row.add(" %");
            row.fill_to(32);
            row.add("  ");
            row.add(format_hundredths(place.own_points, shown));
            row.fill_to(40);
            row.add("  ");
            row.add(format_hundredths(place.opponent_points, shown));
            break;
        }
        case TableKind::nhl:
            row.column(18, place.drawn);
            row.column(22, place.overtime_lost);
            row.column(26, place.lost);
            row.column(RowText::RIGHT_AFTER, place.own_points);
            row.column(34, place.opponent_points);
            row.column(40, nhl_points(place));
            break;
        case TableKind::football:
            row.column(18, place.drawn);
            row.column(22, place.lost);
            row.column(26, place.own_points);
            row.column(31, place.opponent_points);
            row.column(37, football_points(place));
            break;
    }
    return row.take();
}

}  // namespace korvel
