/*
 * Writes CSV fields and rows, and reads a CSV text in one forward pass. The reader keeps its
 * position and line number between calls, and each call of next takes one row from there. Line
 * ends, inside quotes or not, are stepped over by end_of_line, so the line count stays right when
 * a quoted field runs over several lines.
 */
#include "import/csv.h"

#include "common/text.h"

namespace korvel {

namespace {
constexpr std::size_t MAX_FIELDS = 1024;  // fields kept of one row

bool ends_line(char c) { return c == '\r' || c == '\n'; }
}  // namespace

std::string csv_field(std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted.push_back('"');
    for (char c : value) {
        // A quote in the value is written twice: a"b goes out as "a""b".
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::string csv_row(const std::vector<std::string_view>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row.push_back(',');
        row.append(csv_field(fields[i]));
    }
    row.append("\r\n");
    return row;
}

CsvReader::CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {
    pos_ = byte_order_mark_length(text_);
}

// Where no line end stands, as at the end of the text, nothing moves and no line is counted.
void CsvReader::end_of_line() {
    const std::size_t size = text_.size();
    if (pos_ < size && text_[pos_] == '\r') {
        ++pos_;
        if (pos_ < size && text_[pos_] == '\n') ++pos_;
    } else if (pos_ < size && text_[pos_] == '\n') {
        ++pos_;
    } else {
        return;
    }
    ++line_;
}

bool CsvReader::next(CsvRow& row) {
    row.fields.clear();
    row.problem.reset();
    // A text that ends with a line end gives no extra empty row after it.
    if (pos_ >= text_.size()) return false;
    row.line = line_;
    const std::size_t size = text_.size();
    for (;;) {
        std::string field;
        // A quote opens a quoted field just as its first character; one met later in an unquoted
        // field is kept as plain text.
        if (pos_ < size && text_[pos_] == '"') {
            ++pos_;
            bool closed = false;
            while (pos_ < size) {
                const char c = text_[pos_];
                if (c == '"') {
                    if (pos_ + 1 < size && text_[pos_ + 1] == '"') {
                        field.push_back('"');
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    closed = true;
                    break;
                }
                if (ends_line(c)) {
                    // A line end inside quotes belongs to the field, byte for byte.
                    const std::size_t start = pos_;
                    // row.line was set before, so it keeps the row's first line while line_ moves
                    // on for the rows that follow.
                    end_of_line();
                    field.append(text_.substr(start, pos_ - start));
                    continue;
                }
                field.push_back(c);
                ++pos_;
            }
            // The text is used up here, so the next call returns false.
            if (!closed) {
                row.fields.push_back(std::move(field));
                row.problem = "a quoted field is not closed before the end of the file";
                return true;
            }
            if (pos_ < size && text_[pos_] != separator_ && !ends_line(text_[pos_])) {
                row.fields.push_back(std::move(field));
                row.problem = "text after the closing quote of field " + std::to_string(row.fields.size());
                while (pos_ < size && !ends_line(text_[pos_])) ++pos_;
                end_of_line();
                return true;
            }
        } else {
            const std::size_t start = pos_;
            while (pos_ < size && text_[pos_] != separator_ && !ends_line(text_[pos_])) ++pos_;
            field.assign(text_.substr(start, pos_ - start));
        }
        // A row of millions of commas must not cost a string each: past the limit the
        // fields are read over, to find where the row ends, and dropped.
        if (row.fields.size() < MAX_FIELDS) row.fields.push_back(std::move(field));
        else if (!row.problem)
            row.problem = std::string("more than ").append(std::to_string(MAX_FIELDS)).append(" fields in one row");
        // A separator is followed by another field even at the end of the text: "a," gives two
        // fields, the second empty.
        if (pos_ < size && text_[pos_] == separator_) {
            ++pos_;
            continue;
        }
        end_of_line();
        return true;
    }
}

}  // namespace korvel
