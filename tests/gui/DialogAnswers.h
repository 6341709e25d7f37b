// Answers for the main window's modal dialogs under wxTEST_DIALOG: a file
// dialog given a path, and a message box, each keeping what it showed.
#pragma once

#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <functional>
#include <utility>

// GTK's chooser takes a name in, and adds the chosen filter's extension to
// a proposed name without one, only as its main loop runs (late on a busy
// machine, as it looks at the folder first).
inline void WaitForProposedName(wxFileDialog& dialog)
{
    Waits::Queued();
    if (!dialog.HasFlag(wxFD_SAVE) || dialog.GetFilename().empty() ||
        !wxFileName(dialog.GetFilename()).GetExt().empty())
        return;
    const wxArrayString parts = wxStringTokenize(dialog.GetWildcard(), "|", wxTOKEN_RET_EMPTY_ALL);
    const size_t at = 2 * size_t(std::max(0, dialog.GetFilterIndex())) + 1;
    const wxString pattern = at < parts.size() ? parts[at] : wxString();
    // Only a filter of one plain extension ("*.csv") gives one to add.
    if (!pattern.StartsWith("*.") || pattern.find_first_of(";*?", 2) != wxString::npos)
        return;
    Waits::Until([&] { return !wxFileName(dialog.GetFilename()).GetExt().empty(); },
                 "the file chooser to add the filter's extension to the proposed name");
}

// Gives the chooser a path and waits until the program, reading the dialog
// as it does (GTK's widget first, else what the dialog was given), gets
// that path: GTK's widget takes a path in only as its main loop runs, and
// until then may still give the name it proposed.
inline void AnswerChooser(wxFileDialog& dialog, const wxString& path)
{
    dialog.SetPath(path);
    auto chosen = [&]
    {
        const wxString shown = dialog.GetPath();
        return shown.empty() ? dialog.wxFileDialogBase::GetPath() : shown;
    };
    Waits::Until([&] { return wxFileName(chosen()).SameAs(wxFileName(path)); },
                 "the file chooser to give back the path given");
}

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
    // A copy that runs after once the dialog is answered, before the program
    // goes on (a copy, as Optional() gives: wxTEST_DIALOG keeps the temporary
    // that the last call returns).
    AnswerFile Then(std::function<void()> after) const
    {
        AnswerFile then(*this);
        then.m_after = std::move(after);
        return then;
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        WaitForProposedName(*dialog);
        if (m_seen)
        {
            m_seen->title = dialog->GetMessage();
            m_seen->name = dialog->GetFilename();
            m_seen->wildcard = dialog->GetWildcard();
            m_seen->folder = dialog->GetDirectory();
        }
        if (m_id == wxID_OK)
            AnswerChooser(*dialog, m_answer);
        if (m_after)
            m_after();
        return m_id;
    }

private:
    wxString m_answer;
    Seen* m_seen;
    int m_id;
    std::function<void()> m_after;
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
