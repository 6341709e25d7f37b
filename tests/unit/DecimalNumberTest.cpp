// The one number reading of every user file: decimal only. Where the C
// library would read hexadecimal ("0x1e" is 30), inf or nan, the number is
// refused; every decimal text is read to the same double as the C library
// reads it.
#include "Common/DecimalNumber.h"
#include "Common/Platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

using DecimalNumber::Form;

TEST(DecimalNumber, WholeTextsAreDecimalNumbersOrNothing)
{
    // Blanks around the number are allowed, but anything else left over refuses the whole text.
    // The two ends of the range differ: 1e-400 is too small for a double and reads as 0, while
    // 1e999 is too large and is refused.
    const struct
    {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"5", true, 5},           {".5", true, 0.5},       {"5.", true, 5},
        {"0.", true, 0},          {"+5", true, 5},         {"-5", true, -5},
        {"5e-1", true, 0.5},      {"5E+1", true, 50},      {"-.5e1", true, -5},
        {" \t51.6416 \r\n", true, 51.6416},                {"1e-400", true, 0},
        {"0x33", false, 0},       {"0X33", false, 0},      {"-0x21", false, 0},
        {"0x1.8p5", false, 0},    {"inf", false, 0},       {"-Infinity", false, 0},
        {"nan", false, 0},        {"NaN(1)", false, 0},    {"1e999", false, 0},
        {"", false, 0},           {" ", false, 0},         {".", false, 0},
        {"+", false, 0},          {"5e", false, 0},        {"12abc", false, 0},
        {"1,5", false, 0},        {"5 5", false, 0},       {"++5", false, 0},
        {"0x", false, 0},         {"e5", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // No accepted case has the value -1, so finding -1 afterwards shows that a refusal wrote
        // nothing.
        double value = -1;
        EXPECT_EQ(DecimalNumber::Parse(std::string(c.text), value), c.number);
        if (c.number)
            EXPECT_EQ(value, c.value);
        else
            EXPECT_EQ(value, -1); // untouched
        double wide = -1;
        EXPECT_EQ(DecimalNumber::Parse(wxString::FromUTF8(c.text), wide), c.number);
        EXPECT_EQ(wide, value);
    }
}

TEST(DecimalNumber, ALeadingNumberStopsWhereTheDecimalFormEnds)
{
    const struct
    {
        const char* text;
        Form form;
        double value;
        // Counts leading blanks too: "  58m" uses 2 blanks and 2 digits, 4 in all. An exponent
        // without digits is left out, so "5e+" uses 1. "0xg" is the number 0 because no
        // hexadecimal digit follows the x, whereas "0x3A" is refused. With Refused and None, both
        // value and used are 0.
        std::size_t used;
    } cases[] = {
        {"1200 m", Form::Number, 1200, 4},   {"  58m", Form::Number, 58, 4},
        {"5e", Form::Number, 5, 1},          {"5e+", Form::Number, 5, 1},
        {"-33.8688,151", Form::Number, -33.8688, 8},
        {"1.5.3", Form::Number, 1.5, 3},     {"0xg", Form::Number, 0, 1},
        {"0x3A", Form::Refused, 0, 0},       {"-0x21 151", Form::Refused, 0, 0},
        {"0x.8", Form::Refused, 0, 0},       {" inf", Form::Refused, 0, 0},
        {"nan 5", Form::Refused, 0, 0},      {"1e999 x", Form::Refused, 0, 0},
        {"Tree", Form::None, 0, 0},          {"- 5", Form::None, 0, 0},
        {"", Form::None, 0, 0},              {".e5", Form::None, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const DecimalNumber::Leading narrow = DecimalNumber::ReadLeading(c.text, std::strlen(c.text));
        EXPECT_EQ(narrow.form, c.form);
        EXPECT_EQ(narrow.value, c.value);
        EXPECT_EQ(narrow.used, c.used);
        const wxString text = wxString::FromUTF8(c.text);
        // The x in front shows that reading begins at index 1 and that used counts from there, not
        // from the start of the string.
        const DecimalNumber::Leading wide = DecimalNumber::ReadLeading("x" + text, 1);
        EXPECT_EQ(wide.form, c.form);
        EXPECT_EQ(wide.value, c.value);
        EXPECT_EQ(wide.used, c.used);
    }
}

TEST(DecimalNumber, DecimalTextsReadAsTheCLibraryReadsThem)
{
    // Random short texts of number characters: a number is taken exactly
    // as far and to exactly the double the C library reads; nothing is
    // refused that the C library does not read as hexadecimal, infinite or
    // NaN.
    const char alphabet[] = "0123456789+-.eE xXinfaINFApP";
    // The fixed seed gives the same texts on each run with the same standard library, so a failure
    // can be reproduced.
    std::mt19937 random(45);
    std::uniform_int_distribution<int> length(0, 12);
    // sizeof counts the closing null as well, so the last usable index is two less.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 2);
    for (int n = 0; n < 200000; ++n)
    {
        std::string text(static_cast<std::size_t>(length(random)), ' ');
        for (char& c : text)
            c = alphabet[pick(random)];
        const DecimalNumber::Leading ours = DecimalNumber::ReadLeading(text.c_str(), text.size());
        std::size_t used = 0;
        const double theirs = Platform::StrToDoubleC(text.c_str(), &used);
        const std::string read = text.substr(0, used);
        // Only the part the C library took is searched, so "5x" still counts as a decimal 5. The
        // letters x, i and n mark hexadecimal, infinity and NaN; e is left out because decimal
        // exponents use it.
        const bool otherForm = read.find_first_of("xXiInN") != std::string::npos;
        switch (ours.form)
        {
        case Form::Number:
            ASSERT_EQ(ours.used, used) << text;
            ASSERT_EQ(ours.value, theirs) << text;
            ASSERT_FALSE(otherForm) << text;
            break;
        case Form::None:
            // Finding no number is right only if the C library took no characters either.
            ASSERT_EQ(used, 0u) << text;
            break;
        case Form::Refused:
            // A refusal needs a reason: the C library did take some text, and it was of another
            // form or overflowed to infinity, as "9e999" does.
            ASSERT_TRUE(used > 0 && (otherForm || !std::isfinite(theirs))) << text;
            break;
        }
    }
}
