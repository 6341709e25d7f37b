/*
 * Switches the bar between two width sets: a change of note, message or widths ends in FitFields,
 * which applies the set that fits.
 */
#include "Pelorin/StatusNoteBar.h"

StatusNoteBar::StatusNoteBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
    : wxStatusBar(parent, id, style, name)
{
}

void StatusNoteBar::SetFieldWidths(const std::vector<int>& normal, const std::vector<int>& noted)
{
    m_normal = normal;
    m_notedWidths = noted;
    SetFieldsCount(static_cast<int>(m_normal.size()), m_normal.data());
    // The normal widths have just been applied; a flag left true would make FitFields return early
    // under a standing note.
    m_noted = false;
    FitFields();
}

void StatusNoteBar::SetNote(const wxString& note)
{
    m_note = note;
    FitFields();
}

void StatusNoteBar::DoUpdateStatusText(int number)
{
    wxStatusBar::DoUpdateStatusText(number);
    // Every change of the message passes here: a log message, a menu's help
    // text and its end alike.
    if (number == 0)
        FitFields();
}

void StatusNoteBar::FitFields()
{
    // SetStatusWidths needs one width per field, so lists of unequal length never count as noted.
    const bool noted = !m_note.empty() && GetFieldsCount() > 0 && GetStatusText(0) == m_note &&
                       m_notedWidths.size() == m_normal.size();
    if (noted == m_noted)
        return;
    m_noted = noted;
    const std::vector<int>& widths = noted ? m_notedWidths : m_normal;
    SetStatusWidths(static_cast<int>(widths.size()), widths.data());
}
