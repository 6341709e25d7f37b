// Token, number, colour, tag, HTML and file-name helpers of qzFileCommon.
#include "Common/zwxFileCommon.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

// One call of PopToken: the line and its four arguments, then the field it should return and what
// should remain of the line.
struct TokenCase
{
    const char* line;
    char separator;
    // When set, the field keeps its quotes as written, doubled ones included; otherwise the outer
    // ones go and a doubled one becomes single.
    bool keepQuotes;
    // Adds a line break to the field only if the line ends inside an open quote, so a quoted field
    // can go on in the next line. The empty line in the cases gets none.
    bool addNewline;
    // Treats the line as already inside a quoted field: in rest",3 the first quote closes the
    // field and the comma then ends it.
    bool startInQuote;
    const char* field;
    // The separator is used up with the field and does not appear here.
    const char* rest;
};

class PopTokenTest : public ::testing::TestWithParam<TokenCase>
{
};

TEST_P(PopTokenTest, GivesFieldAndLeavesRest)
{
    const TokenCase& c = GetParam();
    // A copy that can be changed, since PopToken cuts the field off the line it is given.
    wxString line = wxString::FromUTF8(c.line);
    const wxString field =
        qzFileCommon::PopToken(line, c.separator, c.keepQuotes, c.addNewline, c.startInQuote);
    EXPECT_EQ(field, wxString::FromUTF8(c.field));
    EXPECT_EQ(line, wxString::FromUTF8(c.rest));
}

// An empty field does not mean the end of the line: ",x" gives one and leaves "x", while an empty
// line gives one and leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopTokenTest,
    ::testing::Values(
        TokenCase{"a,b", ',', false, false, false, "a", "b"},
        TokenCase{"", ',', true, true, false, "", ""},
        TokenCase{"\"a,b\",c", ',', false, false, false, "a,b", "c"},
        TokenCase{"\"a,b\",c", ',', true, false, false, "\"a,b\"", "c"},
        // a doubled quote inside quotes stands for one quote
        TokenCase{"\"a\"\"b\",c", ',', false, false, false, "a\"b", "c"},
        TokenCase{"\"a\"\"b\",c", ',', true, false, false, "\"a\"\"b\"", "c"},
        // the line ends inside an open quote
        TokenCase{"\"abc,de", ',', true, true, false, "\"abc,de\n", ""},
        TokenCase{"\"abc,de", ',', true, false, false, "\"abc,de", ""},
        // continuing a quoted field on the next line
        TokenCase{"rest\",3", ',', true, true, true, "rest\"", "3"},
        // a quote as separator: the closing quote ends the field
        TokenCase{"\"abc\"def", '"', false, false, false, "abc", "def"},
        TokenCase{"a;b;c", ';', false, false, false, "a", "b;c"},
        TokenCase{",x", ',', false, false, false, "", "x"}));

struct IntCase
{
    const char* text;
    int value;
    const char* rest;
};

class PopIntTest : public ::testing::TestWithParam<IntCase>
{
};

// Leading blanks are skipped, then a sign and digits are read, and one further character is
// dropped whatever it is. "abc" thus gives 0 and leaves "bc", and "- 5" gives 0 and loses only the
// sign, as no digit follows it directly.
TEST_P(PopIntTest, ReadsLeadingIntegerAndOneMoreCharacter)
{
    const IntCase& c = GetParam();
    wxString text = c.text;
    EXPECT_EQ(qzFileCommon::PopInt(text), c.value);
    EXPECT_EQ(text, c.rest);
}

// A number out of range is still read to its last digit, so the rest starts at the next field, as
// in "99999999999,1", which leaves "1".
INSTANTIATE_TEST_SUITE_P(
    Cases, PopIntTest,
    ::testing::Values(IntCase{"12,34", 12, "34"}, IntCase{"12", 12, ""}, IntCase{"abc", 0, "bc"},
                      IntCase{"", 0, ""}, IntCase{"  -7 8", -7, "8"}, IntCase{"+5x", 5, ""},
                      IntCase{"- 5", 0, " 5"},
                      // clamped to 32 bits although long holds 64 bits here
                      IntCase{"99999999999,1", INT_MAX, "1"},
                      IntCase{"-99999999999,1", INT_MIN, "1"},
                      IntCase{"2147483648", INT_MAX, ""}, IntCase{"-2147483648", INT_MIN, ""},
                      IntCase{"123456789012345678901234567890 9", INT_MAX, "9"}));

TEST(PopHexByte, ReadsTwoDigitsOfEitherCase)
{
    wxString text = "ffFF1a";
    EXPECT_EQ(qzFileCommon::PopHexByte(text), 255);
    EXPECT_EQ(qzFileCommon::PopHexByte(text), 255);
    EXPECT_EQ(qzFileCommon::PopHexByte(text), 0x1a);
    EXPECT_TRUE(text.empty());

    // With fewer than two characters nothing is read and the text stays. The result 0 is also that
    // of "00", so only the unchanged text tells the two apart.
    wxString single = "f";
    EXPECT_EQ(qzFileCommon::PopHexByte(single), 0);
    EXPECT_EQ(single, "f");

    wxString low = " 9"; // a character below '0' counts as 0
    EXPECT_EQ(qzFileCommon::PopHexByte(low), 9);
}

// Signs are dropped, larger values become 255 and missing parts 0, so "1 2" gives 1, 2, 0.
// -2147483648 is a case of its own because its magnitude does not fit a 32-bit int.
TEST(StringToColour, TakesMagnitudesCappedAt255)
{
    struct Case
    {
        const char* text;
        int r, g, b;
    };
    const Case cases[] = {
        {"255 128 0", 255, 128, 0},    {"255,128,0", 255, 128, 0},
        {"-255 128 0", 255, 128, 0},   {"300 10 10", 255, 10, 10},
        {"\t 1 2", 1, 2, 0},           {"-99999999999 5 6", 255, 5, 6},
        {"-2147483648 0 0", 255, 0, 0}, {"x", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        wxString text = c.text;
        const wxColour colour = qzFileCommon::StringToColour(text);
        ASSERT_TRUE(colour.IsOk());
        EXPECT_EQ(colour.Red(), c.r);
        EXPECT_EQ(colour.Green(), c.g);
        EXPECT_EQ(colour.Blue(), c.b);
        EXPECT_EQ(colour.Alpha(), 255);
    }
    // Only blank text gives an invalid colour; text without a number, such as "x" above, gives a
    // valid black.
    for (const char* blank : {"", "  \t "})
    {
        wxString text = blank;
        EXPECT_FALSE(qzFileCommon::StringToColour(text).IsOk()) << "'" << blank << "'";
    }
}

// A "<" without its ">" removes the rest of the text, while a lone ">" stays. Line breaks at the
// start go and a run of them becomes one, also where removed tags stood beside it.
TEST(StripTags, RemovesTagsAndDoubledLineBreaks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a<b>c", "ac"},         {"a<b", "a"},       {"a>b", "a>b"},
        {"x\n\n\ny", "x\ny"},     {"\nabc", "abc"},   {"<p>one</p>\n\n<p>two</p>", "one\ntwo"},
        {"\n\n\nz", "z"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        wxString text = c.first;
        qzFileCommon::StripTags(text);
        EXPECT_EQ(text, c.second);
    }
}

TEST(Trim, RemovesOnlyCharactersOfTheSet)
{
    wxString text = " \t ab c \t";
    qzFileCommon::TrimLeading(text, " \t");
    EXPECT_EQ(text, "ab c \t");
    qzFileCommon::TrimTrailing(text, " \t");
    EXPECT_EQ(text, "ab c");

    // An empty set removes nothing; it does not stand for blanks.
    wxString untouched = "  x  ";
    qzFileCommon::TrimLeading(untouched, "");
    qzFileCommon::TrimTrailing(untouched, "");
    EXPECT_EQ(untouched, "  x  ");

    wxString all = "----";
    qzFileCommon::TrimTrailing(all, "-");
    EXPECT_TRUE(all.empty());

    // Characters outside Windows-1252 compare as '?': a '?' in the set
    // removes them, and a Windows-1252 character compares as itself.
    wxString greek = wxString::FromUTF8("\xce\xb1\xce\xb2x");
    qzFileCommon::TrimLeading(greek, "?");
    EXPECT_EQ(greek, "x");
    wxString euro = wxString::FromUTF8("\xe2\x82\xac\xc3\xa9y");
    qzFileCommon::TrimLeading(euro, "?");
    EXPECT_EQ(euro, wxString::FromUTF8("\xe2\x82\xac\xc3\xa9y"));
    // The set lists the two characters in the opposite order to the text: each is looked up in the
    // set, not matched as a sequence.
    qzFileCommon::TrimLeading(euro, wxString::FromUTF8("\xc3\xa9\xe2\x82\xac"));
    EXPECT_EQ(euro, "y");
}

// An "&" is left alone only where it begins "&amp;" or "&nbsp;". Other entities are escaped again,
// so "a<b" passed through twice would end as "a&amp;lt;b". Quotes and carriage returns pass
// unchanged.
TEST(HTMLEscape, EscapesOnceAndKeepsAmpAndNbsp)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"&amp; and &nbsp;", "&amp; and &nbsp;"},
        {"a<b\n", "a&lt;b<br/>"},
        {"x > y", "x &gt; y"},
        {"&lt;", "&amp;lt;"},
        {"\"quoted\" it's\r", "\"quoted\" it's\r"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(qzFileCommon::HTMLEscape(c.first), c.second);
    }
}

// Blanks become "_", separators and wildcards "-", and control characters vanish. Dots, blanks,
// "_" and "-" are trimmed at the ends, so a name made only of these, like " . . ", comes back
// empty and callers must expect that.
TEST(SafeFileName, ReplacesRemovesAndTrims)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ISS (ZARYA)", "ISS_(ZARYA)"},
        {"..a b..", "a_b"},
        {" . . ", ""},
        {"a/b\\c:d*e?f<g>h|i\"j", "a-b-c-d-e-f-g-h-i-j"},
        {"tab\there\x7f", "tabhere"},
        {"-_x_-", "x"},
        {"caf\xc3\xa9", "caf"}, // the e-acute becomes '_', then trimmed
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(qzFileCommon::SafeFileName(wxString::FromUTF8(c.first)), c.second);
    }
    // The result is cut to 200 characters.
    EXPECT_EQ(qzFileCommon::SafeFileName(wxString('x', 300)).length(), 200u);
}

} // namespace
