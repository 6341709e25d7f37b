// What the element-file readers of TLEList share: the log source, texts
// quoted in messages, OMM values read from text, the OMM keys by member,
// and the sorting every reader but the XML one ends with. Not for use
// outside TLEList's own source files.
#pragma once

#include "Common/OMMElements.h"
#include "Common/QuotedText.h"
#include "Common/TLEList.h"

#include <wx/string.h>

class wxFile;

namespace TLEListShared
{

extern const char* const kSource;

// A text from a file cut to a readable length for a message.
using ::Quoted;

enum class ValueState
{
    Missing, // absent, empty or null: the field keeps 0
    Number,
    Invalid
};

bool IsBlank(const wxString& text);
// The text without the white space around it (blanks, tabs, line breaks):
// OMM values are read so, whichever tool wrote them. Trimmed in place: the
// toolkit's strings are copied, not moved, and a name may be megabytes long.
void TrimValue(wxString& text);
// Each line break of a name (CR LF, CR or LF) as one blank, in place, so
// that a saved file keeps one name line per set.
void MakeOneLine(wxString& name);
// Whole-text decimal numbers (DecimalNumber::Parse): blanks around them
// are allowed, nothing else; 0x33, inf, nan, 1e999 and "12abc" are not
// numbers.
ValueState ParseDoubleText(const wxString& text, double& value);
ValueState ParseIntText(const wxString& text, int& value);

// "Invalid value for %s, on satellite: %s\nValue: %s\nFile: %s".
void InvalidValueMessage(const char* function, const wxString& key, const wxString& name,
                         const wxString& value, const wxString& path);
// The same message for an orbital element the set lacks: the value empty.
void MissingValueMessage(const char* function, const wxString& key, const wxString& name,
                         const wxString& path);

// The nine numbers and four integers of a record, by key, in the order the
// readers ask for them.
struct DoubleKey
{
    const char* key;
    double OMMElements::*member;
    // One of the six orbital elements: a set without it is refused, as 0
    // would make it another satellite; the others default to 0.
    bool orbital;
};
struct IntKey
{
    const char* key;
    int OMMElements::*member;
};
inline constexpr DoubleKey kDoubleKeys[] = {
    {"MEAN_MOTION", &OMMElements::MEAN_MOTION, true},
    {"ECCENTRICITY", &OMMElements::ECCENTRICITY, true},
    {"INCLINATION", &OMMElements::INCLINATION, true},
    {"RA_OF_ASC_NODE", &OMMElements::RA_OF_ASC_NODE, true},
    {"ARG_OF_PERICENTER", &OMMElements::ARG_OF_PERICENTER, true},
    {"MEAN_ANOMALY", &OMMElements::MEAN_ANOMALY, true},
    {"BSTAR", &OMMElements::BSTAR, false},
    {"MEAN_MOTION_DOT", &OMMElements::MEAN_MOTION_DOT, false},
    {"MEAN_MOTION_DDOT", &OMMElements::MEAN_MOTION_DDOT, false},
};
inline constexpr IntKey kIntKeys[] = {
    {"NORAD_CAT_ID", &OMMElements::NORAD_CAT_ID},
    {"ELEMENT_SET_NO", &OMMElements::ELEMENT_SET_NO},
    {"REV_AT_EPOCH", &OMMElements::REV_AT_EPOCH},
    {"EPHEMERIS_TYPE", &OMMElements::EPHEMERIS_TYPE},
};

// Opens a file for reading; on failure the standard message, not the
// toolkit's own as well.
bool OpenQuietly(wxFile& file, const wxString& path);
wxString FromUtf8(const char* text);
// out = FromUtf8(text), written straight into out.
void AssignUtf8(wxString& out, const char* text);

// to = from, the texts swapped across rather than copied (from keeps
// empty ones).
void MoveRecord(OMMElements& from, OMMElements& to);

// Points a slot at a value for as long as it lives (a reader's scratch
// objects).
template <typename T> class ScopedSlot
{
public:
    ScopedSlot(T*& slot, T& value) : m_slot(slot) { m_slot = &value; }
    ~ScopedSlot() { m_slot = nullptr; }
    ScopedSlot(const ScopedSlot&) = delete;
    ScopedSlot& operator=(const ScopedSlot&) = delete;

private:
    T*& m_slot;
};

// Sorts as list.sort(TLEList::CompareNames) does (stable, in the name
// order of NameOrder.h), but lowers each name's start once rather than at
// every comparison.
void SortByName(TLEList& list);

} // namespace TLEListShared
