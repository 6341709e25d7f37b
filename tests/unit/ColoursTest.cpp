/*
 * Pins colour constants to exact red, green and blue values with full opacity, checks which names
 * share a colour, and holds the degree sign to one Unicode character.
 */
#include "Common/Colours.h"
#include "Common/DegreeSign.h"

#include <gtest/gtest.h>

TEST(Colours, PaletteValuesAreOpaqueAndAliasesMatch)
{
    struct Case
    {
        const wxColour& colour;
        int r, g, b;
    } cases[] = {
        {ColourBlack, 0, 0, 0},        {ColourRed, 255, 0, 0},
        {ColourBlue, 0, 0, 255},       {ColourWhite, 255, 255, 255},
        {ColourGrey, 128, 128, 128},   {ColourDarkGreen, 0, 127, 0},
        {ColourDarkBrown, 95, 67, 46}, {ColourSkyBlue, 164, 214, 228},
        {ColourUmber, 121, 86, 57},    {ColourMidnightBlue, 26, 26, 112},
        {ColourPink, 255, 191, 204},   {ColourGoldenrod, 218, 165, 32},
    };
    for (const Case& c : cases)
    {
        // Without the colour in the trace, a failure in the loop would not tell which entry it
        // belongs to.
        SCOPED_TRACE(c.colour.GetAsString(wxC2S_CSS_SYNTAX).ToStdString());
        ASSERT_TRUE(c.colour.IsOk());
        EXPECT_EQ(c.colour.Red(), c.r);
        EXPECT_EQ(c.colour.Green(), c.g);
        EXPECT_EQ(c.colour.Blue(), c.b);
        EXPECT_EQ(c.colour.Alpha(), wxALPHA_OPAQUE);
    }
    EXPECT_EQ(ColourNavy, ColourDarkBlue);
    EXPECT_EQ(ColourFuchsia, ColourMagenta);
    EXPECT_EQ(ColourLawnGreen, ColourChartreuse);
    EXPECT_NE(ColourOffWhite, ColourWhite);
}

TEST(Colours, DegreeSignIsTheSingleCharacter176)
{
    ASSERT_EQ(DegreeSign.length(), 1u);
    EXPECT_EQ(DegreeSign[0].GetValue(), 176u);
    // 176 is B0 in hexadecimal; UTF-8 needs two bytes from 128 on, so it becomes C2 B0.
    EXPECT_EQ(DegreeSign.utf8_string(), "\xC2\xB0");
}
