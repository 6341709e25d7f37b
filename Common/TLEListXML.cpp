// The OMM reader of CCSDS NDM XML: each "omm" element's metadata, mean
// elements and TLE parameters.
#include "Common/TLEList.h"

#include "Common/Log.h"
#include "Common/NoradSat.h"
#include "Common/OMMElements.h"
#include "Common/TLEListShared.h"
#include "Common/XmlText.h"

#include <pugixml.hpp>

#include <iterator>
#include <string>
#include <string_view>

using namespace TLEListShared;

namespace
{

// An element's whole text without the white space around it, decoded
// straight into out. False when a child element stands inside it: such a
// value is no value.
bool ReadText(const pugi::xml_node& item, wxString& out)
{
    // The text goes into out even when the value is refused, so that TakeText can quote it in its
    // message. The verdict comes back apart from the text: for <INCLINATION>5<x/>1.6</INCLINATION>
    // holdsElement is set and the result is false.
    std::string scratch;
    bool holdsElement = false;
    AssignUtf8(out, XmlText::Content(item, scratch, holdsElement));
    TrimValue(out);
    return !holdsElement;
}

// Drops ReadText's verdict, so an element with a child inside still gives its text. ShownName uses
// it to name a set in a message, where a doubtful name is better than none.
wxString Text(const pugi::xml_node& item)
{
    wxString text;
    ReadText(item, text);
    return text;
}

// Whether another segment of the "omm" element follows this one, in its
// body or a later one.
bool SegmentFollows(const pugi::xml_node& segment, const pugi::xml_node& body)
{
    // A sibling further on in the same body settles it; pugixml gives a null node, which tests
    // false, when there is none.
    if (segment.next_sibling("segment"))
        return true;
    // A later body without a segment does not count, so the search goes on past it. With one
    // segment in the first body and an empty second body the answer is false, and LoadXMLOMM makes
    // no copy of the record.
    for (pugi::xml_node later = body.next_sibling("body"); later;
         later = later.next_sibling("body"))
        if (later.child("segment"))
            return true;
    return false;
}

// The set an element belongs to as a message names it: its OBJECT_NAME,
// else its NORAD_CAT_ID, looked up in the whole segment (the catalogue
// number comes after the mean elements).
wxString ShownName(const OMMElements& record, const pugi::xml_node& item)
{
    // The name read so far wins; in a later segment that may be the one carried over from the
    // segment before.
    if (!IsBlank(record.OBJECT_NAME))
        return record.OBJECT_NAME;
    // Climbs from the element to its segment. LoadXMLOMM passes the segment itself, for which the
    // loop ends at once. Running out of parents gives a null node, and the child lookups below
    // then give null nodes too instead of failing.
    pugi::xml_node segment = item;
    while (segment && std::string_view(segment.name()) != "segment")
        segment = segment.parent();
    const wxString name = Text(segment.child("metadata").child("OBJECT_NAME"));
    if (!name.empty())
        return name;
    // The last resort, which may be empty as well: the message then shows no name.
    return Text(segment.child("data").child("tleParameters").child("NORAD_CAT_ID"));
}

// ReadText, and for a value holding an element
// (<INCLINATION>5<x/>1.6</INCLINATION>) the invalid-value message.
bool TakeText(const pugi::xml_node& item, const char* function, const OMMElements& record,
              const wxString& path, wxString& out)
{
    // When out is the record's own OBJECT_NAME, it has been overwritten by the time ShownName
    // looks at it, so the message names the set by the text just read.
    if (ReadText(item, out))
        return true;
    InvalidValueMessage(function, FromUtf8(item.name()), ShownName(record, item), out, path);
    return false;
}

} // namespace

// Appends the sets of each "omm" child of the root, in file order and without a sort at the end.
// The first refused set ends the reading with false; sets added before it stay in the list.
bool TLEList::LoadXMLFile(wxString path)
{
    const char* const function = "TLEList::LoadXMLFile";
    // Owns the nodes: each xml_node handed to the readers below is a mere handle into this
    // document and is valid while it lives.
    pugi::xml_document document;
    // An element's text is kept in the element itself rather than in a
    // child node of its own: half the nodes, and child_value() reads the
    // same text.
    const pugi::xml_parse_result parsed =
        document.load_file(path.utf8_str().data(), pugi::parse_default | pugi::parse_embed_pcdata);
    // False for a file that cannot be opened and for malformed XML alike; both get the same
    // message.
    if (!parsed)
    {
        PZ_LOG_ERROR(kSource, function)("Error loading XML file:\n%s", path);
        return false;
    }
    // The default parse options drop the XML declaration, comments and the doctype, so the first
    // child is the root element.
    const pugi::xml_node root = document.first_child();
    const wxString rootName = FromUtf8(root.name());
    // The name is compared as written, with no namespace handling: a root with a prefix, or a bare
    // "omm" root, is refused.
    if (rootName != "ndm")
    {
        PZ_LOG_ERROR(kSource, function)
        ("XML file is not valid NDM format.\n%s\nType: %s\n", path, Quoted(rootName));
        return false;
    }
    // Declared before the slot that points at it, so that m_check is back to null before this
    // object is destroyed, on whichever return.
    NoradSat check;
    const ScopedSlot<NoradSat> checking(m_check, check);
    // The element readers take the path for their messages from here; it is cleared after the loop
    // for success and failure alike.
    m_readingPath = path;
    bool result = true;
    for (pugi::xml_node omm = root.child("omm"); omm && result; omm = omm.next_sibling("omm"))
    {
        // An "omm" that reads without error but leaves the list no longer, such as one without a
        // segment, counts as one skipped record. The count goes by "omm", not by segment: if one
        // of its two segments adds a set, nothing is counted.
        const size_t before = size();
        result = LoadXMLOMM(omm);
        if (result && size() == before)
            ++skippedRecords;
    }
    m_readingPath.clear();
    if (!result)
    {
        PZ_LOG_ERROR(kSource, function)("Error in XML-NDM file:\n%s", path);
        return false;
    }
    return true;
}

// Walks body, segment and part in file order, with one record gathering the values of the whole
// "omm". The sub-readers fill it, and AddOMM gets it at the end of each segment. Every loop tests
// result, so a refusal in the innermost one leaves them all.
bool TLEList::LoadXMLOMM(const pugi::xml_node& omm)
{
    OMMElements record;
    // Bit k stands for entry k of kDoubleKeys. Both flags start afresh for each "omm", or a set
    // could pass on the elements of the one before.
    m_orbitalGiven = 0;
    m_theorySGP4 = false;
    // An orbital element that no segment so far gave refuses the set; one
    // given in an earlier segment carries over with the record.
    auto orbitalGiven = [&](const pugi::xml_node& segment) {
        // The orbital keys are entries 0 to 5, so a whole set has the bits 63. With INCLINATION
        // (entry 2) absent the bits are 59, and the message names that key; of several absent ones
        // it names the first in table order.
        for (std::size_t k = 0; k < std::size(kDoubleKeys); ++k)
            if (kDoubleKeys[k].orbital && !(m_orbitalGiven & (1u << k)))
            {
                MissingValueMessage("TLEList::LoadXMLOMM", kDoubleKeys[k].key,
                                    ShownName(record, segment), m_readingPath);
                return false;
            }
        return true;
    };
    bool result = true;
    for (pugi::xml_node body = omm.child("body"); body && result; body = body.next_sibling("body"))
    {
        for (pugi::xml_node segment = body.child("segment"); segment && result;
             segment = segment.next_sibling("segment"))
        {
            for (pugi::xml_node part = segment.first_child(); part && result;
                 part = part.next_sibling())
            {
                // The order of the parts matters: EPHEMERIS_TYPE in the data is compared with the
                // theory that the metadata has stored by then.
                const std::string_view name = part.name();
                if (name == "metadata")
                    result = LoadXMLMetadata(part, record);
                else if (name == "data")
                {
                    for (pugi::xml_node item = part.first_child(); item && result;
                         item = item.next_sibling())
                    {
                        const std::string_view itemName = item.name();
                        if (itemName == "meanElements")
                            result = LoadXMLMeanElements(item, record);
                        else if (itemName == "tleParameters")
                            result = LoadXMLTLEParameters(item, record);
                    }
                }
            }
            // Tested once the whole segment is read, as the elements may stand in any order within
            // it.
            if (result)
                result = orbitalGiven(segment);
            // The copy is made just where another segment will need the record: an "omm" of three
            // segments copies it twice and hands over the original the third time.
            if (result && SegmentFollows(segment, body))
            {
                // the record goes on into the next segment, its name too
                OMMElements set = record;
                result = AddOMM(set, "TLEList::LoadXMLOMM");
            }
            else if (result)
                result = AddOMM(record, "TLEList::LoadXMLOMM");
        }
    }
    return result;
}

// Reads the names and checks the centre, time system and theory. An absent element passes, but one
// that is present and empty is refused, since it matches none of the accepted words.
bool TLEList::LoadXMLMetadata(const pugi::xml_node& metadata, OMMElements& record)
{
    const char* const function = "TLEList::LoadXMLMetadata";
    bool result = true;
    for (pugi::xml_node item = metadata.first_child(); item && result; item = item.next_sibling())
    {
        const std::string_view name = item.name();
        if (name == "OBJECT_NAME" || name == "OBJECT_ID")
        {
            // Read straight into the record, without a copy of a possibly huge name; a repeated
            // element replaces the earlier text.
            wxString& target = name == "OBJECT_NAME" ? record.OBJECT_NAME : record.OBJECT_ID;
            result = TakeText(item, function, record, m_readingPath, target);
            continue;
        }
        // Other elements are passed over before their text is read, so a child element inside one
        // of them does not refuse the set.
        if (name != "CENTER_NAME" && name != "TIME_SYSTEM" && name != "MEAN_ELEMENT_THEORY")
            continue;
        wxString text;
        if (!TakeText(item, function, record, m_readingPath, text))
        {
            result = false;
            continue;
        }
        if (name == "CENTER_NAME")
        {
            // The comparison minds case: "Earth" is refused.
            if (text != L"EARTH")
            {
                PZ_LOG_ERROR(kSource, function)
                ("Invalid orbit center: %s, on satellite: %s\nOnly EARTH centered orbits accepted by "
                 "this application.",
                 Quoted(text), Quoted(record.OBJECT_NAME));
                result = false;
            }
        }
        else if (name == "TIME_SYSTEM")
        {
            if (text != L"UTC")
            {
                PZ_LOG_ERROR(kSource, function)
                ("Invalid time system: %s, on satellite: %s\nOnly UTC time accepted by this "
                 "application.",
                 Quoted(text), Quoted(record.OBJECT_NAME));
                result = false;
            }
        }
        else if (name == "MEAN_ELEMENT_THEORY")
        {
            // Publishers write SGP4 for every general-perturbations set, deep-space
            // ones included: it leaves the model to the orbit's period (SGP4 or SDP4).
            m_theorySGP4 = text == L"SGP4";
            // The number stored here is what LoadXMLTLEParameters compares the file's
            // EPHEMERIS_TYPE with: SDP8 stores 5, and a file giving 4 then gets the warning.
            // Without this element the record's type stays as it was.
            if (text == L"SGP")
                record.EPHEMERIS_TYPE = 1;
            else if (text == L"SGP4")
                record.EPHEMERIS_TYPE = 0;
            else if (text == L"SDP4")
                record.EPHEMERIS_TYPE = 3;
            else if (text == L"SGP8")
                record.EPHEMERIS_TYPE = 4;
            else if (text == L"SDP8")
                record.EPHEMERIS_TYPE = 5;
            else
            {
                PZ_LOG_ERROR(kSource, function)
                ("Unrecognised Mean Element Theory: %s, on satellite: %s", Quoted(text),
                 Quoted(record.OBJECT_NAME));
                result = false;
            }
        }
    }
    return result;
}

namespace
{

// A blank value leaves the number as it was, unless it is an orbital
// element: that is then refused as missing.
bool ReadXMLDouble(const pugi::xml_node& item, const wxString& text, const char* function,
                   const OMMElements& record, const wxString& path, bool orbital, double& value)
{
    // A blank orbital element gets the invalid-value message with an empty value; a blank BSTAR
    // passes. Text such as "12abc" is refused for both.
    const ValueState state = ParseDoubleText(text, value);
    if (state == ValueState::Number || (state == ValueState::Missing && !orbital))
        return true;
    InvalidValueMessage(function, FromUtf8(item.name()), ShownName(record, item), text, path);
    return false;
}

// No integer is required, so there is no orbital flag here and a blank one passes.
bool ReadXMLInt(const pugi::xml_node& item, const wxString& text, const char* function,
                const OMMElements& record, const wxString& path, int& value)
{
    if (ParseIntText(text, value) != ValueState::Invalid)
        return true;
    InvalidValueMessage(function, FromUtf8(item.name()), ShownName(record, item), text, path);
    return false;
}

} // namespace

// Reads the epoch and the six orbital elements, stopping at the first bad value. Whether all six
// were given is for LoadXMLOMM to decide at the end of the segment.
bool TLEList::LoadXMLMeanElements(const pugi::xml_node& meanElements, OMMElements& record)
{
    const char* const function = "TLEList::LoadXMLMeanElements";
    for (pugi::xml_node item = meanElements.first_child(); item; item = item.next_sibling())
    {
        const std::string_view name = item.name();
        if (name == "EPOCH")
        {
            // Kept as text; its form is not checked here.
            if (!TakeText(item, function, record, m_readingPath, record.EPOCH))
                return false;
            continue;
        }
        // The six orbital elements are the numbers of this element.
        for (std::size_t k = 0; k < std::size(kDoubleKeys); ++k)
        {
            // A key that is not orbital, such as BSTAR, is ignored in this element:
            // LoadXMLTLEParameters reads those.
            if (name != kDoubleKeys[k].key || !kDoubleKeys[k].orbital)
                continue;
            wxString text;
            if (!TakeText(item, function, record, m_readingPath, text) ||
                !ReadXMLDouble(item, text, function, record, m_readingPath, true,
                               record.*kDoubleKeys[k].member))
                return false;
            // Marked after a number was read, and a blank has been refused by then, so a set bit
            // means a real value. INCLINATION, entry 2, sets 4.
            m_orbitalGiven |= 1u << k;
        }
    }
    return true;
}

// Reads the values beside the orbit. None is required: an absent one keeps what the record holds,
// 0 or the value of an earlier segment.
bool TLEList::LoadXMLTLEParameters(const pugi::xml_node& tleParameters, OMMElements& record)
{
    const char* const function = "TLEList::LoadXMLTLEParameters";
    for (pugi::xml_node item = tleParameters.first_child(); item; item = item.next_sibling())
    {
        const std::string_view name = item.name();
        if (name != "EPHEMERIS_TYPE" && name != "CLASSIFICATION_TYPE" && name != "NORAD_CAT_ID" &&
            name != "ELEMENT_SET_NO" && name != "REV_AT_EPOCH" && name != "BSTAR" &&
            name != "MEAN_MOTION_DOT" && name != "MEAN_MOTION_DDOT")
            continue;
        wxString text;
        if (!TakeText(item, function, record, m_readingPath, text))
            return false;
        if (name == "EPHEMERIS_TYPE")
        {
            // Read into a local first, as the record may already hold the type that the theory
            // gave.
            int type = 0;
            if (!ReadXMLInt(item, text, function, record, m_readingPath, type))
                return false;
            // Under SGP4 the set keeps type 0, the model left to the period:
            // 2 names that theory, any other type another one.
            bool mismatch = false;
            // Under SGP4 a file's 0 or 2 passes and 3 warns, the record keeping 0 each time. Under
            // SDP4 the record holds 3: a file's 0 or 3 passes and 4 warns. With no theory named
            // the file's type is taken.
            if (m_theorySGP4)
                mismatch = type != 0 && type != 2;
            else if (record.EPHEMERIS_TYPE == 0)
                record.EPHEMERIS_TYPE = type;
            else
                mismatch = type != 0 && type != record.EPHEMERIS_TYPE;
            // A warning does not refuse the set, which goes on with the type the record holds.
            if (mismatch)
                PZ_LOG_WARNING(kSource, function)
            ("Warning, EPHEMERIS_TYPE does not match MEAN_ELEMENT_THEORY, on Satellite: "
             "%s\nProceeding with default.",
             Quoted(record.OBJECT_NAME));
        }
        else if (name == "CLASSIFICATION_TYPE")
            record.CLASSIFICATION_TYPE = text;
        else if (name == "NORAD_CAT_ID" || name == "ELEMENT_SET_NO" || name == "REV_AT_EPOCH")
        {
            int* target = name == "NORAD_CAT_ID"     ? &record.NORAD_CAT_ID
                          : name == "ELEMENT_SET_NO" ? &record.ELEMENT_SET_NO
                                                     : &record.REV_AT_EPOCH;
            if (!ReadXMLInt(item, text, function, record, m_readingPath, *target))
                return false;
            // A negative whole number parses, so -5 gets past ReadXMLInt and is refused here.
            if (target == &record.NORAD_CAT_ID && *target < 0)
            {
                InvalidValueMessage(function, "NORAD_CAT_ID", ShownName(record, item), text,
                                    m_readingPath);
                return false;
            }
        }
        else if (name == "BSTAR" || name == "MEAN_MOTION_DOT" || name == "MEAN_MOTION_DDOT")
        {
            double* target = name == "BSTAR"             ? &record.BSTAR
                             : name == "MEAN_MOTION_DOT" ? &record.MEAN_MOTION_DOT
                                                         : &record.MEAN_MOTION_DDOT;
            // Not orbital, hence false: a blank value is accepted and the number stays.
            if (!ReadXMLDouble(item, text, function, record, m_readingPath, false, *target))
                return false;
        }
    }
    return true;
}
