/*
 * Checks the CSV export. FormatCsvField wraps a field in quotes only when it holds a comma, a
 * quote, CR or LF, and it doubles each inner quote; spaces and non-ASCII bytes pass as they are.
 * FormatCsvRow writes one field per header column and ends the row in CRLF.
 */
#include <gtest/gtest.h>

#include "app/history/HistoryCsv.h"
#include "tests/history/HistoryTestSupport.h"

namespace
{
TEST(HistoryCsvTest, QuotesOnlyWhatNeedsIt)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rlf", "\"cr\rlf\""},
        {" spaces kept ", " spaces kept "},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         "Gr\xc3\xbc\xc3\x9f"
         "e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FormatCsvField(c.text)) << c.text;
}

TEST(HistoryCsvTest, RowHasAFieldPerHeaderColumnAndEndsInCrLf)
{
    CHistoryTaskRow row = TaskRow("x,y", 0, EHistoryOutcome::Aborted);
    // Both times are fixed at 0 so that the expected line below is exact.
    row.deadline = 0;
    row.received = 0;
    const std::string line = FormatCsvRow(row);
    EXPECT_EQ("alpha.example,31416,Project "
              "http://p1/,http://p1/,Application,7,,\"x,y\",\"x,y_wu\",Aborted,0,100,90,,,,yes\r\n",
              line);
    size_t commas = 0;
    for (char c : FormatCsvHeader())
        commas += c == ',';
    // 16 separators means 17 header columns, the same number of fields as the expected row.
    EXPECT_EQ(16u, commas);
}
} // namespace
