// Answers for the main window's modal dialogs under wxTEST_DIALOG: a file
// dialog given a path, and a message box, each keeping what it showed.
#pragma once

#include "tests/support/TestSupport.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

// Answers an open or save dialog with a path (or cancels it).
class AnswerFile : public wxExpectModalBase<wxFileDialog, AnswerFile>
{
public:
    struct Seen
    {
        wxString title, name, wildcard, folder;
    };
    explicit AnswerFile(const wxString& answer, Seen* seen = nullptr, int id = wxID_OK)
        : m_answer(answer), m_seen(seen), m_id(id)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        // GTK's chooser takes names in only as its main loop runs.
        TestSupport::PumpEvents(20);
        if (m_seen)
        {
            m_seen->title = dialog->GetMessage();
            m_seen->name = dialog->GetFilename();
            m_seen->wildcard = dialog->GetWildcard();
            m_seen->folder = dialog->GetDirectory();
        }
        if (m_id != wxID_OK)
            return m_id;
        dialog->SetPath(m_answer);
        for (int i = 0; i < 100 && dialog->GetPath().empty(); ++i)
            TestSupport::PumpEvents(20);
        return m_id;
    }

private:
    wxString m_answer;
    Seen* m_seen;
    int m_id;
};

// Answers a message box with a button id.
class AnswerMessage : public wxExpectModalBase<wxMessageDialog, AnswerMessage>
{
public:
    struct Seen
    {
        wxString message, caption;
        long style = 0;
    };
    explicit AnswerMessage(int id, Seen* seen = nullptr) : m_id(id), m_seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        if (m_seen)
        {
            m_seen->message = dialog->GetMessage();
            m_seen->caption = dialog->GetTitle();
            m_seen->style = dialog->GetMessageDialogStyle();
        }
        return m_id;
    }

private:
    int m_id;
    Seen* m_seen;
};
