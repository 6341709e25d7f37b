#include "Common/NumberEntryValidator.h"

#include <wx/numformatter.h>
#include <wx/textentry.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <limits>
#include <utility>

namespace
{
constexpr int CtrlV = 'V' - 'A' + 1;
constexpr int CtrlX = 'X' - 'A' + 1;
} // namespace

NumberEntryValidator::NumberEntryValidator(unsigned decimals, double* target, double lowest,
                                           double highest, const wxString& entryName,
                                           Reports reports)
    : wxFloatingPointValidator<double>(decimals, target, wxNUM_VAL_NO_TRAILING_ZEROES),
      m_decimals(decimals), m_entryName(entryName), m_reports(std::move(reports))
{
    SetRange(lowest, highest);
    Bind(wxEVT_CHAR, &NumberEntryValidator::OnEntryChar, this);
}

NumberEntryValidator::NumberEntryValidator(const NumberEntryValidator& other)
    : wxFloatingPointValidator<double>(other), m_decimals(other.m_decimals),
      m_entryName(other.m_entryName), m_reports(other.m_reports)
{
    Bind(wxEVT_CHAR, &NumberEntryValidator::OnEntryChar, this);
}

const NumberEntryValidator* NumberEntryValidator::Of(const wxWindow* window)
{
    return window ? dynamic_cast<const NumberEntryValidator*>(
                        const_cast<wxWindow*>(window)->GetValidator())
                  : nullptr;
}

bool NumberEntryValidator::IsCharOk(const wxString& text, int position, wxChar ch) const
{
    return m_commandKey || wxFloatingPointValidator<double>::IsCharOk(text, position, ch);
}

bool NumberEntryValidator::HoldsValue() const
{
    const wxTextEntry* const entry = GetTextEntry();
    if (!entry)
        return true;
    LongestValueType value = 0;
    return FromString(entry->GetValue(), &value) && IsInRange(value);
}

wxString NumberEntryValidator::WhatItTakes() const
{
    const wxString separator(wxNumberFormatter::GetDecimalSeparator());
    const int style = wxNumberFormatter::Style_NoTrailingZeroes;
    if (GetMax() < std::numeric_limits<double>::max())
        return wxString::Format(_("%s: a number from %s to %s, up to %u decimals after \"%s\""),
                                m_entryName, wxNumberFormatter::ToString(GetMin(), 6, style),
                                wxNumberFormatter::ToString(GetMax(), 6, style), m_decimals,
                                separator);
    return wxString::Format(_("%s: a number, up to %u decimals after \"%s\""), m_entryName,
                            m_decimals, separator);
}

void NumberEntryValidator::Edited() const
{
    if (m_reports.edited)
        m_reports.edited();
}

// Bound on the validator itself, so it runs before the base class's own
// character handler, which sees only the keys taken here.
void NumberEntryValidator::OnEntryChar(wxKeyEvent& event)
{
    event.Skip();
    wxTextEntry* const entry = GetTextEntry();
    if (!entry)
        return;
    const int ch = event.GetUnicodeKey();
    // A key with Alt or Ctrl held is a command (Alt+F opens the File menu),
    // not text: it goes on to the window, past the base class's check too.
    m_commandKey = event.AltDown() || event.ControlDown();

    // The text as the key would find it: a selection is replaced.
    wxString text = entry->GetValue();
    long position = entry->GetInsertionPoint();
    long from = 0, to = 0;
    entry->GetSelection(&from, &to);
    const bool selection = to > from;
    if (selection)
    {
        text.erase(from, to - from);
        position = from;
    }

    // Cursor keys, Tab, Enter and the other control keys pass untouched;
    // of them only those that change the text count as an edit.
    if (ch == WXK_NONE || ch < WXK_SPACE || ch == WXK_DELETE)
    {
        const long length = long(entry->GetValue().length());
        const long at = entry->GetInsertionPoint();
        const bool edits =
            (ch == WXK_BACK && (selection || at > 0)) ||
            (ch == WXK_DELETE && (selection || at < length)) || (ch == CtrlX && selection) ||
            ch == CtrlV ||
            (ch == WXK_NONE && event.GetKeyCode() == WXK_DELETE && (selection || at < length));
        if (edits)
            Edited();
        return;
    }

    if (m_commandKey)
        return;

    bool taken = false;
    if (ch == '-')
    {
        if (position == 0 && TakeLeadingMinus())
        {
            event.Skip(false);
            return;
        }
        taken = GetMin() < 0 && position == 0 && !text.StartsWith("-");
    }
    else
    {
        taken = wxFloatingPointValidatorBase::IsCharOk(text, int(position), wxChar(ch));
    }
    if (taken)
    {
        Edited();
        return;
    }
    event.Skip(false);
    if (!wxValidator::IsSilent())
        wxBell();
    if (m_reports.refused)
        m_reports.refused(WhatItTakes());
}
