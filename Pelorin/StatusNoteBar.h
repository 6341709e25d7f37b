// The main window's status bar. A note that is read whole (why an entry
// refused a key) takes the room of the other fields while it stands in the
// message field; they come back as soon as another text replaces it there.
#pragma once

#include <wx/statusbr.h>

#include <vector>

class StatusNoteBar : public wxStatusBar
{
public:
    StatusNoteBar(wxWindow* parent, wxWindowID id, long style, const wxString& name);

    // The fields' widths as wxStatusBar::SetStatusWidths takes them: as they
    // normally are, and while the note stands (the message field's variable,
    // the others as narrow as they may be).
    void SetFieldWidths(const std::vector<int>& normal, const std::vector<int>& noted);
    // The text that takes the other fields' room while it is the message;
    // empty for none.
    void SetNote(const wxString& note);
    // Whether the note stands now, with the room of the other fields.
    bool NoteStands() const { return m_noted; }

protected:
    void DoUpdateStatusText(int number) override;

private:
    void FitFields();

    std::vector<int> m_normal;
    std::vector<int> m_notedWidths;
    wxString m_note;
    bool m_noted = false;
};
