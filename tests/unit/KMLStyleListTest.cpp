#include "Common/KMLStyleList.h"
#include "Common/MapList.h"

#include "tests/support/TestSupport.h"
#include "tests/unit/MapListTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

std::string Kml(const std::string& body)
{
    return "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n" + body + "</Document></kml>\n";
}

std::string StyleMap(const std::string& id, const std::string& normal)
{
    return "<StyleMap id=\"" + id + "\"><Pair><key>highlight</key><styleUrl>#none</styleUrl></Pair>"
           "<Pair><key>normal</key><styleUrl>#" + normal + "</styleUrl></Pair></StyleMap>\n";
}

const std::string kLine =
    "<Placemark><styleUrl>#m</styleUrl><LineString><coordinates>1,2 3,4</coordinates></LineString></Placemark>\n";

class KMLStyles : public PlaceFileTest
{
};

TEST_F(KMLStyles, StyleMapResolvesToItsNormalStyle)
{
    struct Case
    {
        const char* colour;
        const char* rgba;
    } cases[] = {{"ff0000ff", "255,0,0,255"}, {"7f00ff00", "0,255,0,127"}, {"FFFF0000", "0,0,255,255"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.colour);
        const std::string style = std::string("<Style id=\"s\"><LineStyle><color>") + c.colour +
                                  "</color></LineStyle></Style>\n";
        // Defined before and after the StyleMap: the link is resolved when used.
        for (const std::string& body : {style + StyleMap("m", "s") + kLine, StyleMap("m", "s") + style + kLine})
        {
            ASSERT_TRUE(Load("s.kml", Kml(body))) << log.Dump();
            ASSERT_EQ(Shape(), "LLB");
            EXPECT_EQ(RGB(list.front().colour), c.rgba);
        }
    }
}

TEST_F(KMLStyles, SubStylesSetTheirOwnColours)
{
    ASSERT_TRUE(Load("s.kml", Kml("<Style id=\"s\"><LabelStyle><color>ff00ff00</color></LabelStyle>"
                                  "<PolyStyle><color>80ff0000</color></PolyStyle></Style>"
                                  "<Placemark><styleUrl> #s </styleUrl><Point><coordinates>1,2</coordinates></Point>"
                                  "<LinearRing><coordinates>1,2 3,4 5,6</coordinates></LinearRing>"
                                  "<LineString><coordinates>1,2 3,4</coordinates></LineString></Placemark>")));
    const std::vector<MapPoint> p = Points();
    ASSERT_EQ(Shape(), "MBLLLLBLLB");
    EXPECT_EQ(RGB(p[0].colour), "0,255,0,255");
    EXPECT_EQ(RGB(p[2].colour), "0,0,255,128");
    EXPECT_EQ(RGB(p[7].colour), "255,255,255,255") << "no LineStyle: the default colour";
}

// Before the mend a StyleMap chain that came back to itself recursed until
// the stack overflowed.
TEST_F(KMLStyles, LoopingChainEnds)
{
    for (const std::string& maps : {StyleMap("m", "b") + StyleMap("b", "m"), StyleMap("m", "m"),
                                    StyleMap("m", "a") + StyleMap("a", "b") + StyleMap("b", "a")})
    {
        SCOPED_TRACE(maps);
        ASSERT_TRUE(Load("loop.kml", Kml(maps + kLine))) << log.Dump();
        EXPECT_EQ(RGB(list.front().colour), "255,255,255,255") << "no style found: colours unchanged";
        KMLStyle style;
        EXPECT_FALSE(list.styleList.FindStyle("m", style));
    }
}

TEST(KMLStyleList, ChainLengthIsLimited)
{
    auto chain = [](int links) {
        KMLStyleList list;
        for (int i = 0; i < links; ++i)
        {
            KMLStyle link;
            link.id = wxString::Format("s%d", i);
            link.styleUrl = wxString::Format("s%d", i + 1);
            list.push_back(link);
        }
        KMLStyle target;
        target.id = wxString::Format("s%d", links);
        target.lineColour = wxColour(1, 2, 3);
        list.push_back(target);
        return list;
    };
    KMLStyle found;
    EXPECT_TRUE(chain(KMLStyleList::MaxLinks).FindStyle("s0", found));
    EXPECT_EQ(RGB(found.lineColour), "1,2,3,255");
    EXPECT_FALSE(chain(KMLStyleList::MaxLinks + 1).FindStyle("s0", found));
    EXPECT_FALSE(chain(1).FindStyle("nothing", found));
}

TEST(KMLStyleList, FirstEntryOfAnIdWins)
{
    KMLStyleList list;
    KMLStyle a;
    a.id = "s";
    a.lineColour = wxColour(1, 1, 1);
    KMLStyle b = a;
    b.lineColour = wxColour(2, 2, 2);
    list.push_back(a);
    list.push_back(b);
    KMLStyle found;
    ASSERT_TRUE(list.FindStyle("s", found));
    EXPECT_EQ(RGB(found.lineColour), "1,1,1,255");
    EXPECT_FALSE(list.FindStyle("S", found));

    // A copy and an assigned list find in their own entries.
    KMLStyleList copy(list);
    KMLStyleList assigned;
    assigned = list;
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.FindStyle("s", found));
    for (const KMLStyleList* other : {&copy, &assigned})
    {
        found = KMLStyle();
        ASSERT_TRUE(other->FindStyle("s", found));
        EXPECT_EQ(RGB(found.lineColour), "1,1,1,255");
        EXPECT_EQ(other->size(), 2u);
    }

    // After Clear the list indexes what is added anew.
    list.push_back(b);
    ASSERT_TRUE(list.FindStyle("s", found));
    EXPECT_EQ(RGB(found.lineColour), "2,2,2,255");
}

// aabbggrr, two digits a component; a character that is no hex digit counts
// 0, a component without two characters left is 0.
TEST_F(KMLStyles, ColourTextsAreReadPairByPair)
{
    struct Case
    {
        const char* colour;
        const char* rgba;
    } cases[] = {
        {" \t\nff0000ff\r\n", "255,0,0,255"},
        {"ff00", "0,0,0,255"},
        {"zz0000ff", "255,0,0,0"},
        {"ff0000f", "0,0,0,255"},
        {"ff0000ff00", "255,0,0,255"},
        {"\xC3\xA9" "0000ff", "0,15,0,0"}, // not ASCII: one character, counting 0
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.colour);
        const std::string style = std::string("<Style id=\"m\"><LineStyle><color>") + c.colour +
                                  "</color></LineStyle></Style>\n";
        ASSERT_TRUE(Load("c.kml", Kml(style + kLine))) << log.Dump();
        EXPECT_EQ(RGB(list.front().colour), c.rgba);
    }
}

// A placemark's link, short and ASCII or not: the same ids found, white
// space at its ends trimmed, and nothing but "#id" taken.
TEST_F(KMLStyles, PlacemarkLinksFindTheirStyleWhateverTheirLength)
{
    const std::string longId(70, 'x');
    struct Case
    {
        std::string id, link;
        bool found;
    } cases[] = {
        {"s", " #s ", true},
        {"s", "\t#s\r\n", true},
        {"s", "#", false},
        {"s", "s", false},
        {"s", "# s", false},
        {"s", "#S", false},
        {longId, "#" + longId, true},
        {longId, "#" + longId.substr(1), false},
        {"\xC3\xA9t\xC3\xA9", " #\xC3\xA9t\xC3\xA9 ", true},
        {"\xC3\xA9t\xC3\xA9", "#\xC3\xA9t", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.link);
        const std::string body = "<Style id=\"" + c.id +
                                 "\"><LineStyle><color>ff0000ff</color></LineStyle></Style>"
                                 "<Placemark><styleUrl>" +
                                 c.link +
                                 "</styleUrl><LineString><coordinates>1,2 3,4"
                                 "</coordinates></LineString></Placemark>";
        ASSERT_TRUE(Load("l.kml", Kml(body))) << log.Dump();
        EXPECT_EQ(RGB(list.front().colour), c.found ? "255,0,0,255" : "255,255,255,255");
    }
}

// Thousands of styles, each its own colour, and a placemark linked to each:
// the index grows many times (first at the 33rd style) and keeps every
// entry, whichever way the link is read (a short ASCII id where it stands,
// a long or non-ASCII one through a string). A growth that dropped the
// earlier entries gave most placemarks the default colour.
TEST_F(KMLStyles, ThousandsOfStylesEachColourTheirPlacemark)
{
    const int count = 3000;
    auto id = [](int i) {
        switch (i % 3)
        {
        case 0:
            return "s" + std::to_string(i); // short ASCII
        case 1:
            return std::string(70, 'x') + std::to_string(i); // too long to be read in place
        default:
            return "\xC3\xA9t\xC3\xA9" + std::to_string(i); // not ASCII
        }
    };
    // red and green from the number, so that no two styles share a colour
    auto rgba = [](int i) { return std::to_string(i % 256) + "," + std::to_string(i / 256) + ",7,255"; };
    std::string styles, placemarks;
    for (int i = 0; i < count; ++i)
    {
        char colour[9];
        std::snprintf(colour, sizeof colour, "ff07%02x%02x", i / 256, i % 256); // aabbggrr
        styles += "<Style id=\"" + id(i) + "\"><LineStyle><color>" + colour +
                  "</color></LineStyle></Style>\n";
        placemarks += "<Placemark><styleUrl>#" + id(i) +
                      "</styleUrl><LineString><coordinates>1,2 3,4</coordinates></LineString>"
                      "</Placemark>\n";
    }
    ASSERT_TRUE(Load("many.kml", Kml(styles + placemarks))) << log.Dump();
    const std::vector<MapPoint> points = Points();
    ASSERT_EQ(points.size(), 3u * count);
    ASSERT_EQ(list.styleList.size(), static_cast<std::size_t>(count));
    int wrong = 0;
    for (int i = 0; i < count; ++i)
        for (int vertex = 0; vertex < 2; ++vertex)
        {
            const std::string found = RGB(points[3 * i + vertex].colour);
            if (found != rgba(i) && ++wrong <= 5)
                ADD_FAILURE() << "placemark " << i << " linked to \"" << id(i) << "\": " << found
                              << ", not " << rgba(i);
        }
    EXPECT_EQ(wrong, 0);
    // Each style added and each link found costs a few comparisons of ids,
    // not a walk of the styles read before.
    const double perStep = static_cast<double>(list.styleList.IdComparisons()) / (2 * count);
    EXPECT_LE(perStep, 3.0);
}

// Lookups among thousands of styles, of ids there and not there, compare
// the id with a few entries each (the index keeps at least half its slots
// free); a walk of the list compares it with thousands.
TEST(KMLStyleList, ALookupComparesFewIds)
{
    KMLStyleList list;
    const int count = 4000;
    for (int i = 0; i < count; ++i)
    {
        wxString id = wxString::Format("style-%d", i);
        list.Add(id).lineColour = wxColour(static_cast<unsigned char>(i % 256), 0, 0);
    }
    const std::size_t before = list.IdComparisons();
    int found = 0;
    for (int i = 0; i < count; ++i)
    {
        found += list.FindStyle(wxString::Format("style-%d", i)) != nullptr;
        found += list.FindStyle(wxString::Format("style-%d", count + i)) != nullptr;
    }
    EXPECT_EQ(found, count);
    const double perLookup = static_cast<double>(list.IdComparisons() - before) / (2 * count);
    EXPECT_LE(perLookup, 3.0) << "id comparisons a lookup";
    EXPECT_GT(list.IdComparisons(), before) << "the count follows the lookups";
}

TEST_F(KMLStyles, StyleErrorsEndTheLoad)
{
    EXPECT_FALSE(Load("e.kml", Kml("<Style id=\"s\"><LineStyle><color/></LineStyle></Style>")));
    EXPECT_TRUE(Logged(wxLOG_Error, "Invalid KML Style Color element. at char #: "));
    EXPECT_FALSE(Load("e.kml", Kml("<StyleMap><Pair><key>normal</key><styleUrl>#s</styleUrl></Pair></StyleMap>")));
    EXPECT_TRUE(Logged(wxLOG_Error, "KML StyleMap missing id, at char #: "));
    EXPECT_FALSE(Load("e.kml", Kml("<StyleMap id=\"m\"><Pair><key>normal</key><styleUrl>other.kml#s</styleUrl></Pair></StyleMap>")));
    EXPECT_TRUE(Logged(wxLOG_Error, "Invalid KML styleUrl, at char #: "));
}

TEST_F(KMLStyles, ReferenceIntoAnotherFileChangesNothing)
{
    ASSERT_TRUE(Load("r.kml", Kml("<Style id=\"s\"><LineStyle><color>ff0000ff</color></LineStyle></Style>"
                                  "<Placemark><styleUrl>other.kml#s</styleUrl><LineString><coordinates>1,2 3,4"
                                  "</coordinates></LineString></Placemark>")));
    EXPECT_EQ(RGB(list.front().colour), "255,255,255,255");
    EXPECT_EQ(list.ApplyKMLStyleUrl("other.kml#s"), "");
    EXPECT_EQ(list.ApplyKMLStyleUrl("#undefined"), "undefined");
}

} // namespace
