// The CSV table: header names, cells with quotes, lines joined inside a
// quoted cell, lookups by name and row.
#include "Common/CSVTable.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <string>

namespace
{

// The stream reads straight from the caller's bytes without copying them, which works because Load
// is done before this returns.
bool LoadText(CSVTable& table, const std::string& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return table.Load(stream);
}

TEST(CSVTable, HeaderNamesAreMadeUnique)
{
    CSVTable table;
    table.ParseHeader("A,B,A,A");
    EXPECT_EQ(table.header, (std::vector<wxString>{"A", "B", "A(1)", "A(2)"}));
    // The repeated A would become A(1), but the second column has that name already, so the number
    // moves on to A(2).
    table.ParseHeader("A,A(1),A");
    EXPECT_EQ(table.header, (std::vector<wxString>{"A", "A(1)", "A(2)"}));
    EXPECT_EQ(table.columnIndex.at("A(2)"), 2);
    // An empty name in front is kept as a column, while the empty one after the last comma is
    // dropped.
    table.ParseHeader(",x,");
    EXPECT_EQ(table.header, (std::vector<wxString>{"", "x"}));
    table.ParseHeader("\"a,b\",\"say \"\"hi\"\"\",c");
    EXPECT_EQ(table.header, (std::vector<wxString>{"a,b", "say \"hi\"", "c"}));
}

TEST(CSVTable, CellsKeepTheirQuotesAndQuotedLinesJoin)
{
    CSVTable table;
    // The sample mixes CRLF and LF breaks. Its empty line gives no row but the line of three
    // blanks does, and the last line counts without a break, which makes four rows.
    ASSERT_TRUE(LoadText(table, "\xEF\xBB\xBF\"ID\",NAME,VALUE\r\n"
                                "1,\"two\r\nlines\",3\r\n"
                                "\r\n"
                                "4,\"quoted\"\n"
                                "   \n"
                                "5,6,7,8"));
    EXPECT_EQ(table.header, (std::vector<wxString>{"ID", "NAME", "VALUE"}));
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0], (std::vector<wxString>{"1", "\"two\nlines\"", "3"}));
    EXPECT_EQ(table.rows[1], (std::vector<wxString>{"4", "\"quoted\""}));
    EXPECT_EQ(table.rows[2], (std::vector<wxString>{"   "}));
    EXPECT_EQ(table.rows[3], (std::vector<wxString>{"5", "6", "7", "8"}));

    wxString cell = "stale";
    EXPECT_TRUE(table.GetCell("ID", 0, cell)); // found without the byte-order mark
    EXPECT_EQ(cell, "1");
    // The cell still holds "1" from the lookup before, so finding it empty afterwards proves that
    // a failed lookup clears its output.
    EXPECT_FALSE(table.GetCell("VALUE", 1, cell)); // a short row lacks it
    EXPECT_TRUE(cell.empty());
    EXPECT_TRUE(table.GetCell("VALUE", 3, cell));
    EXPECT_EQ(cell, "7");
    EXPECT_FALSE(table.GetCell("value", 0, cell)); // letter case counts
    EXPECT_FALSE(table.GetCell("ID", 4, cell));
    EXPECT_FALSE(table.GetCell("ID", -1, cell));
}

TEST(CSVTable, QuoteOpenAtTheEndOfTheFileKeepsItsLineBreak)
{
    CSVTable table;
    ASSERT_TRUE(LoadText(table, "A,B\n1,\"open\n"));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][1], "\"open\n");
}

TEST(CSVTable, FilesWithoutDataRowsFail)
{
    const char* cases[] = {"", "A,B", "A,B\n", "A,B\n\n\n"};
    for (const char* text : cases)
    {
        SCOPED_TRACE(text);
        CSVTable table;
        EXPECT_FALSE(LoadText(table, text));
        // A failed load leaves no header behind, even for "A,B", where there was a header line to
        // read.
        EXPECT_TRUE(table.header.empty());
        EXPECT_FALSE(table.hasData);
        wxString cell;
        EXPECT_FALSE(table.GetCell("A", 0, cell));
    }
}

TEST(CSVTable, ReloadStartsAfresh)
{
    CSVTable table;
    ASSERT_TRUE(LoadText(table, "A\n1\n2\n"));
    ASSERT_TRUE(LoadText(table, "B\n3\n"));
    EXPECT_EQ(table.header, (std::vector<wxString>{"B"}));
    EXPECT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.columnIndex.count("A"), 0u);
}

TEST(CSVTable, Windows1252TextWithoutMarkIsDecoded)
{
    CSVTable table;
    ASSERT_TRUE(LoadText(table, "NAME\nCaf\xe9\n"));
    // A lone byte E9 before a line break is not valid UTF-8, so the text has to be read as
    // Windows-1252, where E9 is é.
    EXPECT_EQ(table.rows[0][0], wxString::FromUTF8("Caf\xc3\xa9"));
}

} // namespace
