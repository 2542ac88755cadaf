// CSV text as spreadsheets read and write it: fields separated by commas (semicolons where
// a spreadsheet's decimal mark is the comma), rows ended by CR LF (LF alone or CR alone are read as well), a field that holds a comma, a double
// quote, a CR or an LF put in double quotes with its quotes doubled.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// One field as it is written: quoted only when it has to be.
std::string csv_field(std::string_view value);
// The fields joined by commas, ended by CR LF.
std::string csv_row(const std::vector<std::string_view>& fields);

struct CsvRow {
    std::size_t line = 0;                // line of the text (from 1) where the row starts
    std::vector<std::string> fields;     // at least one (an empty line is one empty field)
    std::optional<std::string> problem;  // the row is malformed: what is wrong with it
};

// Reads the rows of a CSV text one after another. A UTF-8 byte order mark at the start is
// skipped. A malformed row (text after a closing quote; more than 1024 fields, of which
// only the first 1024 are kept) comes back with its problem and reading goes on at the
// next line; a quoted field still open at the end of the text comes back as the last row,
// with its problem. A last row needs no line end.
class CsvReader {
public:
    explicit CsvReader(std::string_view text, char separator = ',');
    bool next(CsvRow& row);  // false when no row is left

private:
    void end_of_line();  // steps over one CR LF, LF or CR and counts the line
    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

}  // namespace korvel
