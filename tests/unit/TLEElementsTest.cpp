/*
 * Checks ParseTLE, which decodes two TLE lines into a TLEElements record, along with the
 * catalogue-number decoder and the text checks TLEChecksum and TLELineValid. Most cases start from
 * the two 88888 lines, overwrite some columns through WithColumns, counted from 1, and compare the
 * return code and the decoded fields. A code of 0 means a full decode, positive codes flag
 * checksum mismatches in a record that is still filled, and negative codes report a layout error
 * with the record left as it was. The tests share only constant lines, so they can run in any
 * order.
 */
#include "Common/TLEElements.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace TleTest;

namespace
{

constexpr double kTwoPi = 6.283185307179586;
// Radians per degree: the lines hold angles in degrees, the record holds them in radians.
constexpr double kDeg = kTwoPi / 360.0;

// Gives every byte a nonzero pattern, so a field that the parser skips cannot pass for a decoded
// one, and a field that it merely clears shows up as a change. The memset here and the memcmp
// below need TLEElements to stay trivially copyable; a std::string member would break both.
TLEElements Filled()
{
    TLEElements el;
    std::memset(&el, 0x5A, sizeof el);
    return el;
}

} // namespace

TEST(TLEElements, DecodesTheReportsNearEarthSet)
{
    TLEElements el{};
    ASSERT_EQ(ParseTLE(kLine1_88888.c_str(), kLine2_88888.c_str(), el), 0);
    EXPECT_EQ(el.catalogNumber, 88888);
    EXPECT_EQ(el.classification, 'U');
    EXPECT_EQ(el.ephemerisType, '0');
    EXPECT_EQ(el.elementSet, 8);
    EXPECT_EQ(el.revNumber, 105);
    // Blank designator columns stay as eight blanks with a terminating zero; they are not trimmed
    // to an empty string.
    EXPECT_STREQ(el.designator, "        ");
    // 1980 day 275.98708465: 2415019.5 + 365*80 + 79/4 + 275.98708465
    EXPECT_NEAR(el.epoch, 2444514.48708465, 1e-8);
    EXPECT_NEAR(el.inclination, 72.8435 * kDeg, 1e-12);
    EXPECT_NEAR(el.node, 115.9689 * kDeg, 1e-12);
    EXPECT_NEAR(el.argPerigee, 52.6988 * kDeg, 1e-12);
    EXPECT_NEAR(el.meanAnomaly, 110.5714 * kDeg, 1e-12);
    EXPECT_DOUBLE_EQ(el.eccentricity, 0.0086731);
    // Revolutions per day become radians per minute: 16.05824518 * 2 pi / 1440 is about 0.0700673.
    // Each further time derivative divides by another 1440.
    EXPECT_NEAR(el.meanMotion, 16.05824518 * kTwoPi / 1440.0, 1e-15);
    EXPECT_NEAR(el.ndot2, 0.00073094 * kTwoPi / (1440.0 * 1440.0), 1e-18);
    EXPECT_NEAR(el.nddot6, 0.13844e-3 * kTwoPi / (1440.0 * 1440.0 * 1440.0), 1e-20);
    EXPECT_NEAR(el.bstar, 0.66816e-4, 1e-16);
}

TEST(TLEElements, CatalogueNumbersCoverEveryRangeWithoutGap)
{
    struct Case
    {
        const char* field;
        int number;
    };
    const Case cases[] = {
        {"  123", 123},       {"00005", 5},         {"A0000", 100000},   {"Z9999", 339999},
        {"0000A", 340000},    {"ZZZZZ", 32412063},  {"000A0", 32412064}, {"ZZZZ9", 41845023},
        {"00A00", 41845024},  {"ZZZ99", 44619423},  {"0A000", 44619424}, {"ZZ999", 45435423},
        {"a0000", 0},         {"I0000", 0},         {"0O000", 0},        {"1234-", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(DecodeCatalogNumber(c.field), c.number);
    }
}

TEST(TLEElements, ChecksumMismatchesFillTheRecordAndAreFlagged)
{
    std::string bad1 = kLine1_88888;
    bad1[68] = '0';
    std::string bad2 = kLine2_88888;
    bad2[68] = '0';
    struct Case
    {
        const std::string& l1;
        const std::string& l2;
        int code;
    };
    const Case cases[] = {{bad1, kLine2_88888, 1}, {kLine1_88888, bad2, 2}, {bad1, bad2, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        TLEElements el = Filled();
        EXPECT_EQ(ParseTLE(c.l1.c_str(), c.l2.c_str(), el), c.code);
        EXPECT_EQ(el.catalogNumber, 88888);
        EXPECT_DOUBLE_EQ(el.eccentricity, 0.0086731);
    }
}

TEST(TLEElements, LayoutErrorsLeaveTheRecordUntouched)
{
    std::string ok1 = kLine1_88888;
    std::string ok2 = kLine2_88888;
    struct Case
    {
        const char* what;
        std::string l1;
        std::string l2;
        int code;
    };
    const Case cases[] = {
        {"line 1 starts with 2", kLine2_88888, ok2, -104},
        {"line 2 starts with 1", ok1, kLine1_88888, -104},
        {"line 1 no blank in column 2", "1x" + ok1.substr(2), ok2, -101},
        {"line 2 no blank in column 2", ok1, "2x" + ok2.substr(2), -1},
        {"line 1 tab", WithColumns(ok1, 20, "\t"), ok2, -102},
        {"line 2 character above z", ok1, WithColumns(ok2, 30, "{"), -2},
        {"line 2 short", ok1, ok2.substr(0, 60), -2},
        {"line 1 68 characters", ok1.substr(0, 68), ok2, -103},
        {"line 2 letter in column 70", ok1, ok2 + "X", -3},
        {"line 1 letter in column 70", ok1 + "X", ok2, -103},
        {"line 2 checksum not a digit", ok1, ok2.substr(0, 68) + "A", -3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TLEElements el = Filled();
        TLEElements before = el;
        EXPECT_EQ(ParseTLE(c.l1.c_str(), c.l2.c_str(), el), c.code);
        EXPECT_EQ(std::memcmp(&el, &before, sizeof el), 0);
    }
}

// Column 70 is blank in both lines here, and free text starts only at column 71. A letter directly
// in column 70 is a layout error, as the cases above show.
TEST(TLEElements, ColumnSeventyMayHoldABlankOrAnything)
{
    TLEElements el{};
    std::string l1 = kLine1_88888 + " ";
    std::string l2 = kLine2_88888 + " trailing words";
    EXPECT_EQ(ParseTLE(l1.c_str(), l2.c_str(), el), 0);
}

TEST(TLEElements, EpochYearsRunFrom1957To2056)
{
    struct Case
    {
        const char* field; // columns 19-32
        double jd;
    };
    // Years 57 to 99 belong to the 1900s and 00 to 56 to the 2000s. For 56001.5 the year counts as
    // 156 from 1900: 2415019.5 + 365*156 + 155/4 + 1.5 = 2471999.0, with the division in whole
    // numbers.
    const Case cases[] = {
        {"00001.00000000", 2451544.5}, // 2000-01-01 00:00
        {"57001.00000000", 2435839.5}, // 1957-01-01
        {"56001.50000000", 2471999.0}, // 2056-01-01 12:00
        {" 1001.00000000", 2451910.5}, // blank tens digit: 2001-01-01
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        TLEElements el{};
        std::string l1 = WithColumns(kLine1_88888, 19, c.field);
        // The checksum digit has to match the edited columns, or the result would be 1 instead of
        // 0.
        ASSERT_EQ(ParseTLE(l1.c_str(), kLine2_88888.c_str(), el), 0);
        // These dates are whole or half days, which a double holds exactly, so no wider tolerance
        // is needed.
        EXPECT_DOUBLE_EQ(el.epoch, c.jd);
    }
}

TEST(TLEElements, ExponentFieldsAndDerivativeSign)
{
    struct Case
    {
        const char* field; // columns 54-61
        double bstar;
    };
    // A sign, five digits behind an implied decimal point, then a signed power of ten: "-11606-4"
    // is -0.11606e-4. A blank first digit makes the whole value 0 rather than 0.01234e-4.
    const Case cases[] = {
        {"-11606-4", -1.1606e-5}, {" 66816-4", 0.66816e-4}, {" 12345+1", 1.2345},
        {" 50000+0", 0.5},        {"        ", 0.0},        {" 00000-0", 0.0},
        {"-00000+0", 0.0},        {"  1234-4", 0.0}, // blank first mantissa digit
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        TLEElements el{};
        std::string l1 = WithColumns(kLine1_88888, 54, c.field);
        ASSERT_EQ(ParseTLE(l1.c_str(), kLine2_88888.c_str(), el), 0);
        EXPECT_NEAR(el.bstar, c.bstar, 1e-15 * std::fabs(c.bstar) + 1e-20);
    }

    TLEElements el{};
    // Column 34 holds the sign of the first derivative; its digits stay the same, so only the sign
    // of ndot2 may change.
    std::string l1 = WithColumns(kLine1_88888, 34, "-");
    ASSERT_EQ(ParseTLE(l1.c_str(), kLine2_88888.c_str(), el), 0);
    EXPECT_NEAR(el.ndot2, -0.00073094 * kTwoPi / (1440.0 * 1440.0), 1e-18);
}

// Type 'H' in column 63 changes the meaning of the record: inclination, node and eccentricity
// carry x, y and z, and argPerigee, meanAnomaly and meanMotion carry the velocity in m/s. Each
// field is a sign and eight base-36 digits, so "+00000100" is 36^2 = 1296 and "+00000ZZZ" is 36^3
// - 1 = 46655.
TEST(TLEElements, StateVectorSetsReadBase36Fields)
{
    // Line 1: position x, y, z in metres; line 2: velocity in 1e-4 m/s.
    std::string l1 = WithColumns(kLine1_88888, 34, "+00000100 -0000000A +00000ZZZ");
    l1 = WithColumns(l1, 63, "H");
    // A wrong checksum digit is not reported for such sets.
    l1[68] = static_cast<char>('0' + (Checksum(l1) + 1) % 10);
    std::string l2 = WithColumns(kLine2_88888, 34, "-00000001 x00000001 +00000010");
    TLEElements el{};
    // Set beforehand because a zero could not tell a field left alone from one that was cleared.
    el.bstar = 7.0;
    ASSERT_EQ(ParseTLE(l1.c_str(), l2.c_str(), el), 0);
    EXPECT_EQ(el.ephemerisType, 'H');
    EXPECT_DOUBLE_EQ(el.inclination, 36.0 * 36.0);
    EXPECT_DOUBLE_EQ(el.node, -10.0);
    EXPECT_DOUBLE_EQ(el.eccentricity, 36.0 * 36.0 * 36.0 - 1.0);
    EXPECT_DOUBLE_EQ(el.argPerigee, -1e-4);
    EXPECT_DOUBLE_EQ(el.meanAnomaly, 0.0); // sign character neither '+' nor '-'
    EXPECT_DOUBLE_EQ(el.meanMotion, 36.0e-4);
    EXPECT_EQ(el.bstar, 7.0); // drag fields are not read for state vectors
}

TEST(TLEElements, TextChecksumAndLineValidity)
{
    EXPECT_EQ(TLEChecksum(wxString(kLine1_88888)), 7);
    EXPECT_EQ(TLEChecksum(wxString(kLine2_88888)), 8);
    // The minus sign counts as 1 and the digit as itself, giving 2; the point, plus sign, blank
    // and letter count as nothing.
    EXPECT_EQ(TLEChecksum(wxString("-1.+ A") + wxString(' ', 62)), 2);
    EXPECT_EQ(TLEChecksum(wxString("99")), 8); // shorter text: as far as it goes
    EXPECT_TRUE(TLELineValid(wxString(kLine1_88888)));
    EXPECT_TRUE(TLELineValid(wxString(kLine2_11801)));
    std::string wrong = kLine2_88888;
    wrong[68] = '9';
    // A line is valid only with the right checksum digit (8 here, not 9), with all 69 characters,
    // and without a digit in column 70.
    EXPECT_FALSE(TLELineValid(wxString(wrong)));
    EXPECT_FALSE(TLELineValid(wxString(kLine1_88888.substr(0, 68))));
    EXPECT_FALSE(TLELineValid(wxString(kLine1_88888 + "7")));
}
