// An NDM XML set whose MEAN_ELEMENT_THEORY is SGP4 keeps ephemeris type 0,
// so that its model follows the orbit's period, whatever a later
// EPHEMERIS_TYPE says: one naming another model is reported and not taken.
// Before, any later type was taken without a word (1 gave SGP, 3 SDP4 for
// a near-earth orbit). The theory runs on with the record across segments.
#include "Common/NoradSat.h"
#include "Common/TLEList.h"
#include "tests/unit/ElementFileTests.h"
#include "tests/unit/OmmTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace OmmTestFiles;

namespace
{

const char* const kMismatch = "Warning, EPHEMERIS_TYPE does not match MEAN_ELEMENT_THEORY, on "
                              "Satellite: %s\nProceeding with default.";

std::string Metadata(const std::string& name, const char* theory)
{
    std::string out =
        "<metadata><OBJECT_NAME>" + name +
        "</OBJECT_NAME><CENTER_NAME>EARTH</CENTER_NAME><TIME_SYSTEM>UTC</TIME_SYSTEM>";
    if (theory)
        out += std::string("<MEAN_ELEMENT_THEORY>") + theory + "</MEAN_ELEMENT_THEORY>";
    return out + "</metadata>";
}

// A segment of the ISS set with the metadata given (none when empty) and
// the EPHEMERIS_TYPE given.
std::string Segment(const std::string& metadata, const char* type)
{
    std::string mean, parameters = std::string("<EPHEMERIS_TYPE>") + type + "</EPHEMERIS_TYPE>";
    for (const Key& k : Keys())
    {
        const std::string element =
            "<" + std::string(k.key) + ">" + k.text + "</" + std::string(k.key) + ">";
        if (std::string(k.part) == "meanElements")
            mean += element;
        else if (std::string(k.part) == "tleParameters" && std::string(k.key) != "EPHEMERIS_TYPE")
            parameters += element;
    }
    return "<segment>" + metadata + "<data><meanElements>" + mean +
           "</meanElements><tleParameters>" + parameters + "</tleParameters></data></segment>";
}

std::string Ndm(const std::vector<std::string>& omms)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ndm>";
    for (const std::string& segments : omms)
        out += "<omm><body>" + segments + "</body></omm>";
    return out + "</ndm>\n";
}

class Theory : public ElementFileTests::Fixture
{
protected:
    // Loads the file; its sets' ephemeris digits in order, and the
    // warnings, which are all the log holds.
    std::string Digits(const std::string& file, std::vector<wxString>& warnings)
    {
        log.Clear();
        EXPECT_TRUE(list.LoadFile(Write("theory.xml", file))) << log.Dump();
        std::string digits;
        for (const TLEData& r : list)
            digits += static_cast<char>(r.line1[62]);
        warnings.clear();
        for (const TestSupport::LogEntry& e : log.Entries())
        {
            EXPECT_EQ(e.level, wxLOG_Warning) << e.text;
            warnings.push_back(e.text);
        }
        return digits;
    }
};

TEST_F(Theory, Sgp4KeepsTypeZeroAndReportsATypeOfAnotherModel)
{
    const struct
    {
        const char* type;
        bool warned;
    } cases[] = {{"0", false}, {"1", true}, {"2", false}, {"3", true},
                 {"4", true},  {"5", true}, {"6", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        std::vector<wxString> warnings;
        EXPECT_EQ(Digits(Ndm({Segment(Metadata("ISS (ZARYA)", "SGP4"), c.type)}), warnings), "0");
        EXPECT_EQ(warnings, c.warned
                                ? std::vector<wxString>{wxString::Format(kMismatch, "ISS (ZARYA)")}
                                : std::vector<wxString>{});
        // the model follows the period: near-earth SGP4 for the ISS
        NoradSat sat;
        ASSERT_TRUE(sat.SetTLE(list.front()));
        EXPECT_EQ(sat.ChooseModel(), ModelSGP4);
    }
    // Another theory as before: SDP4 keeps its 3 over a 1.
    std::vector<wxString> warnings;
    EXPECT_EQ(Digits(Ndm({Segment(Metadata("ISS (ZARYA)", "SDP4"), "1")}), warnings), "3");
    EXPECT_EQ(warnings, std::vector<wxString>{wxString::Format(kMismatch, "ISS (ZARYA)")});
}

TEST_F(Theory, TheTheoryRunsOnWithTheRecordAcrossSegments)
{
    const struct
    {
        const char* what;
        std::string file;
        const char* digits;
        std::vector<wxString> warned; // the sets named by the warnings
    } cases[] = {
        {"a segment without metadata",
         Ndm({Segment(Metadata("A", "SGP4"), "0") + Segment("", "3")}),
         "00",
         {"A"}},
        {"metadata without a theory",
         Ndm({Segment(Metadata("A", "SGP4"), "0") + Segment(Metadata("B", nullptr), "1")}),
         "00",
         {"B"}},
        {"another body of the same omm",
         Ndm({Segment(Metadata("A", "SGP4"), "0") + "</body><body>" + Segment("", "4")}),
         "00",
         {"A"}},
        {"another theory ends it",
         Ndm({Segment(Metadata("A", "SGP4"), "0") + Segment(Metadata("B", "SDP4"), "3")}),
         "03",
         {}},
        {"SGP4 after another theory",
         Ndm({Segment(Metadata("A", "SDP4"), "3") + Segment(Metadata("B", "SGP4"), "3")}),
         "30",
         {"B"}},
        // a new omm is a new record: its type, read before any theory, is taken
        {"the next omm",
         Ndm({Segment(Metadata("A", "SGP4"), "3"), Segment(Metadata("B", nullptr), "3")}),
         "03",
         {"A"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<wxString> warnings;
        EXPECT_EQ(Digits(c.file, warnings), c.digits);
        std::vector<wxString> expected;
        for (const wxString& name : c.warned)
            expected.push_back(wxString::Format(kMismatch, name));
        EXPECT_EQ(warnings, expected);
    }
}

} // namespace
