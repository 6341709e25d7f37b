// The element-set reader for OMM (CCSDS NDM) XML on a file's bytes, through the
// list's LoadFile as the file dialog calls it; what it read is then written
// as TLE text, as the save command does. Every set kept must pass the
// text reader's checks and decode, and carry the ephemeris type of the
// latest MEAN_ELEMENT_THEORY of its "omm" element when there is one (0 for
// SGP4, whatever EPHEMERIS_TYPE says).
#include "Common/TLEList.h"
#include "Common/XmlText.h"
#include "fuzz/ElementSetChecks.h"
#include "fuzz/FuzzSupport.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// The ephemeris digit of a theory, or 0 for a text that is none.
char TheoryDigit(const pugi::xml_node& theory)
{
    std::string scratch;
    bool holdsElement = false;
    std::string text = XmlText::Content(theory, scratch, holdsElement);
    const char* const blanks = " \t\r\n\v\f";
    text.erase(0, text.find_first_not_of(blanks));
    text.erase(text.find_last_not_of(blanks) + 1);
    const struct
    {
        const char* name;
        char digit;
    } theories[] = {{"SGP", '1'}, {"SGP4", '0'}, {"SDP4", '3'}, {"SGP8", '4'}, {"SDP8", '5'}};
    for (const auto& t : theories)
        if (text == t.name)
            return t.digit;
    return 0;
}

// For each segment in document order (each gives one set, in that order),
// the digit its latest theory asks for, or 0 when the "omm" element has
// given none so far.
std::vector<char> SegmentDigits(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> digits;
    pugi::xml_document document;
    if (!document.load_buffer(data, size, pugi::parse_default | pugi::parse_embed_pcdata))
        return digits;
    for (pugi::xml_node omm = document.first_child().child("omm"); omm;
         omm = omm.next_sibling("omm"))
    {
        char digit = 0;
        for (pugi::xml_node body = omm.child("body"); body; body = body.next_sibling("body"))
            for (pugi::xml_node segment = body.child("segment"); segment;
                 segment = segment.next_sibling("segment"))
            {
                for (pugi::xml_node metadata = segment.child("metadata"); metadata;
                     metadata = metadata.next_sibling("metadata"))
                    for (pugi::xml_node theory = metadata.child("MEAN_ELEMENT_THEORY"); theory;
                         theory = theory.next_sibling("MEAN_ELEMENT_THEORY"))
                        digit = TheoryDigit(theory);
                digits.push_back(digit);
            }
    }
    return digits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = FuzzSupport::WriteInput(data, size, "xml");
    TLEList list;
    list.LoadFile(path); // false on a bad file; the sets read before it stay
    FuzzSupport::CheckKeptSets(list);
    const std::vector<char> digits = SegmentDigits(data, size);
    std::size_t index = 0;
    for (const TLEData& r : list)
    {
        // a set without a segment of its own, or of another model than its theory
        const char wanted = index < digits.size() ? digits[index] : 0;
        if (index >= digits.size() || (wanted && r.line1[62] != wanted))
        {
            std::fprintf(stderr,
                         "set %zu of %zu segments has ephemeris type %c, its theory %c:\n%s\n",
                         index, digits.size(), static_cast<char>(r.line1[62]),
                         wanted ? wanted : '-', static_cast<const char*>(r.line1.utf8_str()));
            std::abort();
        }
        ++index;
    }
    if (!list.empty())
        list.SaveTLEFile(FuzzSupport::TempPath("saved.tle"), wxString());
    return 0;
}
