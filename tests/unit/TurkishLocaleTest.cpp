// The words that file formats and file names fix, read under a Turkish
// locale: file extensions, the KML elevation key, the PDF markup's tags,
// attribute values, colours and faces, and the PDF document font's family.
// Before, they were lowered or upper-cased by the process locale, which
// under a Turkish one lowers "I" to a dotless "ı" and raises "i" to a dotted
// "İ": CHART.TIF was no TIFF, <Data name="Elevation"> was no elevation, <I>
// set no italic; and in any UTF-8 locale a dotted "İ" or a Kelvin sign
// lowered to the ASCII letters "i" and "k", so that "ELEVATİON" and
// "SITES.\u212AML" passed for ASCII words.
#include "Common/MapList.h"
#include "Common/PdfLayout.h"
#include "Common/PdfMarkup.h"
#include "Common/PlotPanel.h"
#include "tests/support/RunTool.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TurkishLocale.h"
#include "tests/unit/MapListTestSupport.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

// U+0130 (İ), U+0131 (ı) and U+212A (the Kelvin sign) in UTF-8.
const std::string kDottedI = "\xC4\xB0";
const std::string kDotlessI = "\xC4\xB1";
const std::string kKelvin = "\xE2\x84\xAA";

wxString Utf8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

class TurkishLocaleTest : public PlaceFileTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_turkish.Ok()) << m_turkish.Why();
        // The fold that went wrong, shown to be there.
        ASSERT_TRUE(FoldsTurkish());
        ASSERT_FALSE(wxString("Elevation").IsSameAs("ELEVATION", false));
    }

    ScopedTurkishLocale m_turkish;
};

TEST_F(TurkishLocaleTest, ImageTypesFollowTheExtensionsASCIILetters)
{
    const struct
    {
        std::string path;
        wxBitmapType type;
    } cases[] = {
        {"/d/CHART.TIF", wxBITMAP_TYPE_TIFF},
        {"/d/chart.tif", wxBITMAP_TYPE_TIFF},
        {"/d/Chart.Tif", wxBITMAP_TYPE_TIFF},
        {"/d/CHART.JPG", wxBITMAP_TYPE_JPEG},
        {"/d/CHART.PNG", wxBITMAP_TYPE_PNG},
        {"/d/CHART.BMP", wxBITMAP_TYPE_BMP},
        {"/d/CHART.TGA", wxBITMAP_TYPE_TGA},
        {"/d/CHART.T" + kDottedI + "F", wxBITMAP_TYPE_INVALID},
        {"/d/chart.t" + kDotlessI + "f", wxBITMAP_TYPE_INVALID},
        {"/d/CHART.TIFF", wxBITMAP_TYPE_INVALID},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PlotPanel::GetImageType(Utf8(c.path)), c.type);
    }
}

TEST_F(TurkishLocaleTest, PlaceFilesChooseTheirReaderByTheExtensionsASCIILetters)
{
    const std::string gpx = "<gpx><wpt lat=\"1\" lon=\"2\"><name>G</name></wpt></gpx>";
    const std::string kml =
        "<kml><Placemark><name>K</name><Point><coordinates>2,1</coordinates></Point></Placemark></kml>";
    const std::string osm =
        "<osm><node id=\"1\" lat=\"1\" lon=\"2\"><tag k=\"name\" v=\"O\"/></node></osm>";
    const std::string json =
        R"({"type":"Feature","properties":{"name":"J"},"geometry":{"type":"Point","coordinates":[2,1]}})";
    const std::string amg = "55 500000 6000000 A\n";
    const std::string text = "1 2 T\n";
    const struct
    {
        std::string name;
        const std::string& bytes;
        const char* place;
    } cases[] = {
        {"PLACES.KML", kml, "K"},
        {"TRIP.GPX", gpx, "G"},
        {"CITIES.OSM", osm, "O"},
        {"SITES.GEOJSON", json, "J"},
        {"GRID.AMG", amg, "A"},
        {"LIST.TXT", text, "T"},
        {"LIST.MAPLIST", text, "T"},
        // No ASCII word: read as map-list text.
        {"SITES." + kKelvin + "ML", text, "T"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(c.name, c.bytes)) << log.Dump();
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front().name, c.place);
    }
}

TEST_F(TurkishLocaleTest, TheKMLElevationKeyIsReadInAnyCaseOfItsASCIILetters)
{
    const struct
    {
        std::string key;
        double alt; // metres; -9999: none
    } cases[] = {
        {"ELEVATION", 120},
        {"Elevation", 120},
        {"elevation", 120},
        {"eLeVaTiOn", 120},
        {"ELEVAT" + kDottedI + "ON", -9999},
        {"elevat" + kDotlessI + "on", -9999},
        {"ELEVATIONS", -9999},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(Load("home.kml",
                         "<kml><Placemark><name>Home</name><ExtendedData><Data name=\"" + c.key +
                             "\"><value>120</value></Data></ExtendedData><Point><coordinates>"
                             "151.2,-33.8</coordinates></Point></Placemark></kml>"))
            << log.Dump();
        ASSERT_EQ(Shape(), "MB");
        EXPECT_DOUBLE_EQ(list.front().alt, c.alt);
        EXPECT_EQ(log.Entries().size(), 0u) << log.Dump();
    }
}

// The first word of a markup fragment as the PDF pages set it: its face,
// weight, slant, colour and the alignment of its paragraph.
std::string FirstWordLook(const std::string& markup)
{
    pugi::xml_document fragment;
    if (!fragment.load_string(markup.c_str(), pugi::parse_default | pugi::parse_fragment))
        return "not well formed";
    const std::vector<PdfFlow::Block> blocks = PdfFlow::ReadBlocks(fragment, PdfFlow::Style());
    const char* const faces[] = {"helvetica", "times", "courier"};
    const char* const aligns[] = {"left", "center", "right", "justify"};
    auto look = [&](const PdfFlow::Paragraph& p) -> std::string {
        for (const PdfFlow::Item& item : p.items)
            if (item.kind == PdfFlow::Item::Text)
            {
                const PdfFlow::Style& s = item.style;
                return std::string(faces[s.face]) + (s.bold ? " bold" : "") +
                       (s.italic ? " italic" : "") +
                       wxString::Format(" #%02x%02x%02x ", int(s.red * 255 + 0.5),
                                        int(s.green * 255 + 0.5), int(s.blue * 255 + 0.5))
                           .ToStdString() +
                       aligns[p.align];
            }
        return std::string();
    };
    for (const PdfFlow::Block& block : blocks)
    {
        if (block.kind == PdfFlow::Block::ParagraphBlock && !look(block.paragraph).empty())
            return look(block.paragraph);
        if (block.kind == PdfFlow::Block::TableBlock)
            for (const PdfFlow::Cell& cell : block.table.cells)
                for (const PdfFlow::Paragraph& p : cell.paragraphs)
                    if (!look(p).empty())
                        return look(p);
    }
    return "no word";
}

TEST_F(TurkishLocaleTest, PdfMarkupWordsAreTakenInAnyCaseOfTheirASCIILetters)
{
    const struct
    {
        std::string markup;
        const char* look;
    } cases[] = {
        {"<I>word</I>", "helvetica italic #000000 left"},
        {"<p><I>word</I></p>", "helvetica italic #000000 left"},
        {"<B><I>word</I></B>", "helvetica bold italic #000000 left"},
        {"<TABLE><TR><TD><I>word</I></TD></TR></TABLE>", "helvetica italic #000000 left"},
        {"<DIV align=\"RIGHT\">word</DIV>", "helvetica #000000 right"},
        {"<P align=\"JUSTIFY\">word</P>", "helvetica #000000 justify"},
        {"<p align=\"Right\">word</p>", "helvetica #000000 right"},
        {"<FONT color=\"WHITE\">word</FONT>", "helvetica #ffffff left"},
        {"<font color=\"White\">word</font>", "helvetica #ffffff left"},
        {"<FONT face=\"TIMES\">word</FONT>", "times #000000 left"},
        {"<FONT face=\"TIMES-ITALIC\">word</FONT>", "times #000000 left"},
        {"<font face=\"Times-Italic\">word</font>", "times #000000 left"},
        // Not ASCII words.
        {"<" + kDottedI + ">word</" + kDottedI + ">", "helvetica #000000 left"},
        {"<p align=\"R" + kDottedI + "GHT\">word</p>", "helvetica #000000 left"},
        {"<font color=\"WH" + kDottedI + "TE\">word</font>", "helvetica #000000 left"},
        {"<font face=\"T" + kDottedI + "MES\">word</font>", "helvetica #000000 left"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(FirstWordLook(c.markup), c.look);
    }
}

// The names of the fonts a PDF file uses, as poppler's pdffonts lists them
// below its two header lines.
std::vector<std::string> FontNames(const wxString& pdf)
{
    std::vector<std::string> names;
    const std::string listing = RunTool({"pdffonts", pdf.utf8_string()});
    std::size_t at = listing.find('\n');
    at = at == std::string::npos ? at : listing.find('\n', at + 1);
    while (at != std::string::npos && at + 1 < listing.size())
    {
        const std::size_t end = listing.find('\n', at + 1);
        const std::string line = listing.substr(at + 1, end - at - 1);
        names.push_back(line.substr(0, line.find(' ')));
        at = end;
    }
    return names;
}

// The document font's style letters are taken the same way, but markup
// starts upright and regular whatever they say: only the family shows.
TEST_F(TurkishLocaleTest, ThePdfDocumentFontFamilyIsTakenInAnyCaseOfItsASCIILetters)
{
    const struct
    {
        std::string family;
        const char* style;
        const char* font;
    } cases[] = {
        {"TIMES", "", "Times-Roman"},
        {"Times", "bi", "Times-Roman"},
        {"COURIER", "I", "Courier"},
        {"Helvetica", "i", "Helvetica"},
        {"T" + kDottedI + "MES", "", "Helvetica"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.family + " \"" + c.style + "\"");
        const wxString pdfPath = dir.File("f.pdf");
        {
            PdfLayout pdf;
            ASSERT_TRUE(pdf.IsOk());
            pdf.SetFont(Utf8(c.family), c.style, 10);
            pdf.WriteXml("<p>word</p>");
            ASSERT_TRUE(pdf.SaveAsFile(pdfPath));
        }
        EXPECT_EQ(FontNames(pdfPath), std::vector<std::string>{c.font});
    }
}

} // namespace
