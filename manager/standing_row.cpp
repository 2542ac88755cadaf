/*
 * Builds one table row from left to right, padding with spaces up to each figure's column.
 */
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
        // Bytes and width differ: a name of 15 one-byte and 5 two-byte letters takes 25 bytes but
        // 20 columns.
        width_ += utf8_width(text);
    }
    // Only pads, never cuts: text already past the column stays whole and the next part follows it
    // directly.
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
    const TableKindInfo& info = table_kind(kind);
    RowText row;
    row.add(utf8_prefix_bytes(place.name, TABLE_NAME_SHOWN));
    // Keeps the name apart from the first figure even when no padding is added.
    row.add(" ");
    for (const KindColumn& column : info.columns) {
        row.fill_to(column.screen.at);
        row.add(column.screen.before);
        row.add(figure_text(info, column.figure, place));
        row.add(column.screen.after);
    }
    return row.take();
}

}  // namespace korvel
