// The CSV reader and writer: fields quoted only where needed, rows with their lines, bad
// rows told and passed, and what the writer writes read back.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "import/csv.h"

namespace korvel {
namespace {

// CSV text is read into rows that carry their line numbers and compared with rows written out by
// hand, and values are written and compared with the exact text expected. Row is the test's own
// record of a row read without a problem; read_all collects them by calling next until it returns
// false. Malformed rows are read with a CsvReader directly, since read_all counts a problem as a
// failure. The last test joins both sides and reads back what csv_row wrote.
struct Row {
    std::size_t line;
    std::vector<std::string> fields;
};

std::vector<Row> read_all(std::string_view text) {
    std::vector<Row> rows;
    CsvReader reader(text);
    CsvRow row;
    while (reader.next(row)) {
        // The problem is only dereferenced when the check fails, and then it has a value.
        EXPECT_FALSE(row.problem.has_value()) << *row.problem;
        // The fields are copied because the same CsvRow is filled again by the following call.
        rows.push_back({row.line, row.fields});
    }
    return rows;
}

bool operator==(const Row& a, const Row& b) { return a.line == b.line && a.fields == b.fields; }
// GoogleTest finds this by argument-dependent lookup. The brackets make empty fields and outer
// spaces visible in a failure.
void PrintTo(const Row& row, std::ostream* out) {
    *out << "line " << row.line << ":";
    for (const std::string& f : row.fields) *out << " [" << f << "]";
}

TEST(CsvWriter, QuotesOnlyWhatNeedsQuotes) {
    struct Case {
        std::string value;
        std::string field;
    };
    // Outer spaces alone need no quotes. A single quote character becomes four: it is doubled and
    // then enclosed.
    for (const Case& c : {Case{"Harbour Hawks", "Harbour Hawks"}, Case{"", ""}, Case{" padded ", " padded "},
                          Case{"Brøndby IF", "Brøndby IF"}, Case{"Hawks, Harbour", "\"Hawks, Harbour\""},
                          Case{"The \"Hawks\"", "\"The \"\"Hawks\"\"\""}, Case{"two\nlines", "\"two\nlines\""},
                          Case{"cr\rhere", "\"cr\rhere\""}, Case{"\"", "\"\"\"\""}}) {
        EXPECT_EQ(csv_field(c.value), c.field) << c.value;
    }
    EXPECT_EQ(csv_row({"a", "", "b,c"}), "a,,\"b,c\"\r\n");
}

TEST(CsvReader, ReadsRowsWithTheirLines) {
    struct Case {
        std::string text;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases = {
        {"a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"a,b\nc,d\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"a\rb\r", {{1, {"a"}}, {2, {"b"}}}},
        {"a,b\r\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},  // last line without a line end
        {",,\r\na,\r\n,b", {{1, {"", "", ""}}, {2, {"a", ""}}, {3, {"", "b"}}}},
        {"\r\n\r\nx", {{1, {""}}, {2, {""}}, {3, {"x"}}}},
        {"\"\",\"\"\r\n", {{1, {"", ""}}}},
        {"\"a,b\",\"say \"\"hi\"\"\"\r\nnext", {{1, {"a,b", "say \"hi\""}}, {2, {"next"}}}},
        {"\"one\r\ntwo\",\"x\ny\"\r\nz\r\n", {{1, {"one\r\ntwo", "x\ny"}}, {4, {"z"}}}},
        {"\xEF\xBB\xBFrecord,day\r\n1,2\r\n", {{1, {"record", "day"}}, {2, {"1", "2"}}}},
        {"a\r\n\xEF\xBB\xBF"
         "b",
         {{1, {"a"}},
          {2,
           {"\xEF\xBB\xBF"
            "b"}}}},                                 // a mark inside is text
        {"ab\"c, d \r\n", {{1, {"ab\"c", " d "}}}},  // a quote inside a field is kept
        {"", {}},
        {"\xEF\xBB\xBF", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_all(c.text), c.rows) << testing::PrintToString(c.text);
}

TEST(CsvReader, MalformedRowsSayWhyAndReadingGoesOn) {
    // After the stray x the reader goes on at the next line end, so "d" is read as usual. The open
    // quote takes in everything up to the end of the file, which leaves no row after it.
    CsvReader reader("a,\"b\"x,c\r\nd\r\n\"open,\r\nstill open");
    CsvRow row;
    ASSERT_TRUE(reader.next(row));
    EXPECT_EQ(row.line, 1u);
    EXPECT_EQ(row.problem, "text after the closing quote of field 2");
    ASSERT_TRUE(reader.next(row));
    EXPECT_EQ(row.line, 2u);
    EXPECT_EQ(row.fields, std::vector<std::string>{"d"});
    EXPECT_FALSE(row.problem.has_value());
    ASSERT_TRUE(reader.next(row));
    EXPECT_EQ(row.line, 3u);
    EXPECT_EQ(row.problem, "a quoted field is not closed before the end of the file");
    EXPECT_FALSE(reader.next(row));

    // A line of a million commas keeps a bounded number of fields; the next row is found.
    const std::string commas = std::string(1'000'000, ',') + "\"a\r\nb\",\r\nnext\r\n";
    CsvReader wide(commas);
    ASSERT_TRUE(wide.next(row));
    EXPECT_EQ(row.problem, "more than 1024 fields in one row");
    EXPECT_EQ(row.fields.size(), 1024u);
    ASSERT_TRUE(wide.next(row));
    EXPECT_EQ(row.line, 3u);
    EXPECT_EQ(row.fields, std::vector<std::string>{"next"});
}

TEST(CsvReader, ReadsBackWhatTheWriterWrote) {
    // Every combination of awkward pieces, three fields a row.
    const std::vector<std::string> pieces = {"", "a", ",", "\"", "\r\n", "\n", "\r", " ", "x\"y", "\xC3\xB8", "\"\""};
    std::string text;
    std::vector<std::vector<std::string>> written;
    for (const std::string& a : pieces)
        for (const std::string& b : pieces) {
            // Joining two pieces also makes mixed cases, such as '\r' and '\n' meeting inside one
            // field. The 11 pieces give 121 rows.
            written.push_back({a + b, b, a});
            text.append(csv_row({a + b, b, a}));
        }
    CsvReader reader(text);
    CsvRow row;
    std::size_t n = 0;
    while (reader.next(row)) {
        // Stops the test before written[n] could be read past its end, should one row come back as
        // two.
        ASSERT_LT(n, written.size());
        EXPECT_FALSE(row.problem.has_value());
        EXPECT_EQ(row.fields, written[n]) << "row " << n;
        ++n;
    }
    // Catches rows that were lost or run together at the end, which the loop alone would not
    // notice.
    EXPECT_EQ(n, written.size());
}

}  // namespace
}  // namespace korvel
