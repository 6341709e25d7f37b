// The open and save dialogs with the overwrite prompt, and the dialog help
// key, answered by the test.
#include "Common/DialogHelp.h"
#include "Common/zwxFileCommon.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

using namespace TestSupport;

namespace
{

// Answers the overwrite prompt and keeps what it showed.
class ExpectPrompt : public wxExpectModalBase<wxMessageDialog, ExpectPrompt>
{
public:
    // Holds the texts of the last prompt answered. The test owns it and passes a pointer, because
    // OnInvoked is const and cannot store them in the expectation itself.
    struct Seen
    {
        wxString message, caption, yes, no, help;
    };
    // id is the button the prompt is answered with. A seen that is given must outlive the
    // wxTEST_DIALOG that uses it; null leaves the texts unread.
    ExpectPrompt(int id, Seen* seen = nullptr) : m_id(id), m_seen(seen) {}

protected:
    // Runs in place of showing the prompt, and its return value becomes the result of ShowModal.
    // The labels are read here because the dialog belongs to the code under test and may be gone
    // once the call returns.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        if (m_seen)
        {
            m_seen->message = dialog->GetMessage();
            m_seen->caption = dialog->GetTitle();
            m_seen->yes = dialog->GetYesLabel();
            m_seen->no = dialog->GetNoLabel();
            m_seen->help = dialog->GetHelpLabel();
        }
        return m_id;
    }

private:
    int m_id;
    Seen* m_seen;
};

TEST(AskOverwrite, ShowsThePromptAndMapsTheButtons)
{
    ExpectPrompt::Seen seen;
    int answer = 0;
    // wxTEST_DIALOG runs the call and fails the test if an expected dialog does not come or
    // another one does.
    wxTEST_DIALOG(answer = qzFileCommon::AskOverwrite(nullptr, "/d/sats.tle"),
                  ExpectPrompt(wxID_HELP, &seen));
    // RENAME sits on the message box's Help button, so wxID_HELP comes back from the dialog and is
    // turned into wxID_DUPLICATE for the caller.
    EXPECT_EQ(answer, wxID_DUPLICATE);
    EXPECT_EQ(seen.message, "File already exists:\n\n/d/sats.tle\n\nDo you want to Overwrite the "
                            "file?\n\nSelect RENAME to save new files as numbered versions.\n");
    EXPECT_EQ(seen.caption, "Warning");
    EXPECT_EQ(seen.yes, "OVERWRITE");
    EXPECT_EQ(seen.no, "Don't Save");
    EXPECT_EQ(seen.help, "RENAME");

    // An empty path drops the path line and ends the first sentence with an exclamation mark. The
    // same seen is filled again, so the message checked below is from this second prompt.
    wxTEST_DIALOG(answer = qzFileCommon::AskOverwrite(nullptr, ""), ExpectPrompt(wxID_YES, &seen));
    EXPECT_EQ(answer, wxID_YES);
    EXPECT_TRUE(seen.message.StartsWith("File already exists!\n\nDo you want"));

    // No and Cancel both come back as wxID_NO, so a caller has one answer to test for when the
    // file must not be written.
    wxTEST_DIALOG(answer = qzFileCommon::AskOverwrite(nullptr, "x"), ExpectPrompt(wxID_NO));
    EXPECT_EQ(answer, wxID_NO);
    wxTEST_DIALOG(answer = qzFileCommon::AskOverwrite(nullptr, "x"), ExpectPrompt(wxID_CANCEL));
    EXPECT_EQ(answer, wxID_NO);
}

TEST(ChooseInFile, GivesPathLowerCaseExtensionAndFolder)
{
    TempDir dir;
    // The upper-case name tells the two rules apart: the path keeps its case, while the extension
    // is given as "tle", in lower case and without the dot.
    const wxString file = dir.File("SATS.TLE");
    ASSERT_TRUE(WriteFile(file, "x"));
    // The extension starts with an old value, so the check below shows that the call replaces it.
    wxString folder = dir.Path(), path, extension = "old";
    int result = 0;
    wxTEST_DIALOG(result = qzFileCommon::ChooseInFile(nullptr, "All (*.*)|*.*", folder, path,
                                                      extension, ""),
                  wxExpectModal<wxFileDialog>(file));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(path, file);
    EXPECT_EQ(extension, "tle");
    EXPECT_EQ(folder, dir.Path());

    // path and extension still hold the first call's results here. Cancel must empty both, so that
    // no caller goes on with an earlier file, but it leaves the folder for the next dialog.
    wxTEST_DIALOG(result = qzFileCommon::ChooseInFile(nullptr, "All (*.*)|*.*", folder, path,
                                                      extension, ""),
                  wxExpectModal<wxFileDialog>(file, wxID_CANCEL));
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(extension.empty());
    EXPECT_EQ(folder, dir.Path());
}

class ChooseOutFileTest : public ::testing::Test
{
protected:
    // Expects a single file dialog answered with OK. A file that already exists would bring up the
    // overwrite prompt as well and fail the test, so tests with existing files list their dialogs
    // themselves.
    int Choose(const wxString& answerPath)
    {
        int result = 0;
        wxTEST_DIALOG(result = qzFileCommon::ChooseOutFile(nullptr, "TLE (*.tle)|*.tle", folder,
                                                           path, extension, ""),
                      wxExpectModal<wxFileDialog>(answerPath));
        return result;
    }
    // Must stay declared before folder, whose initialiser reads its path. Each test gets its own
    // fixture object, so files written by one test are not in another's way.
    TempDir dir;
    wxString folder = dir.Path();
    wxString path;
    wxString extension;
};

TEST_F(ChooseOutFileTest, NewFileIsChecked)
{
    EXPECT_EQ(Choose(dir.File("new.TLE")), wxID_OK);
    EXPECT_EQ(path, dir.File("new.TLE"));
    EXPECT_EQ(extension, "tle");
    EXPECT_EQ(folder, dir.Path());
}

TEST_F(ChooseOutFileTest, RenameTakesTheNextFreeNumber)
{
    ASSERT_TRUE(WriteFile(dir.File("sats.tle"), "x"));
    // With sats.tle and sats(1).tle both taken, the search passes 1 and stops at 2. The number
    // goes before the extension.
    ASSERT_TRUE(WriteFile(dir.File("sats(1).tle"), "x"));
    int result = 0;
    wxTEST_DIALOG(result = qzFileCommon::ChooseOutFile(nullptr, "TLE (*.tle)|*.tle", folder, path,
                                                       extension, ""),
                  wxExpectModal<wxFileDialog>(dir.File("sats.tle")), ExpectPrompt(wxID_HELP));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(path, dir.File("sats(2).tle"));
}

TEST_F(ChooseOutFileTest, OverwriteKeepsThePath)
{
    ASSERT_TRUE(WriteFile(dir.File("sats.tle"), "x"));
    int result = 0;
    // The two answers are used in order: the file dialog gives the existing name, then the prompt
    // gives Yes. The path must come back without a number.
    wxTEST_DIALOG(result = qzFileCommon::ChooseOutFile(nullptr, "TLE (*.tle)|*.tle", folder, path,
                                                       extension, ""),
                  wxExpectModal<wxFileDialog>(dir.File("sats.tle")), ExpectPrompt(wxID_YES));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(path, dir.File("sats.tle"));
}

TEST_F(ChooseOutFileTest, DontSaveAsksAgainWithoutCheckingTheDeclinedFile)
{
    ASSERT_TRUE(WriteFile(dir.File("sats.tle"), "x"));
    LogCapture log;
    int result = 0;
    // Don't Save leads back to the file dialog, so three dialogs are expected in this order. The
    // last one is cancelled, which ends the loop.
    wxTEST_DIALOG(result = qzFileCommon::ChooseOutFile(nullptr, "TLE (*.tle)|*.tle", folder, path,
                                                       extension, ""),
                  wxExpectModal<wxFileDialog>(dir.File("sats.tle")), ExpectPrompt(wxID_NO),
                  wxExpectModal<wxFileDialog>(dir.File("sats.tle"), wxID_CANCEL));
    EXPECT_EQ(result, wxID_CANCEL);
    // Before, the declined file went through the write check as well.
    EXPECT_EQ(log.Entries().size(), 0u) << log.Dump();
}

TEST_F(ChooseOutFileTest, NoFreeNumberedNameCancels)
{
    ASSERT_TRUE(WriteFile(dir.File("s.tle"), "x"));
    // Takes the numbers 1 to 9999, which leaves RENAME no name to give. The files are empty, as a
    // name counts as taken whatever the file holds.
    for (int i = 1; i <= 9999; ++i)
        ASSERT_TRUE(WriteFile(dir.File(wxString::Format("s(%i).tle", i)), ""));
    LogCapture log;
    int result = 0;
    wxTEST_DIALOG(result = qzFileCommon::ChooseOutFile(nullptr, "TLE (*.tle)|*.tle", folder, path,
                                                       extension, ""),
                  wxExpectModal<wxFileDialog>(dir.File("s.tle")), ExpectPrompt(wxID_HELP));
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(path.empty());
    // An assertion that stops the test, since the lines below read the first entry and there must
    // be one.
    ASSERT_EQ(log.Count(wxLOG_Error), 1);
    EXPECT_EQ(log.Entries()[0].text, "Error saving to duplicate file name:\n" + dir.File("s.tle"));
    EXPECT_EQ(log.Entries()[0].function, "qzFileCommon::ChooseOutFile");
}

TEST_F(ChooseOutFileTest, MissingFolderFailsTheWriteCheck)
{
    LogCapture log;
    // The folder "gone" is never created. The dialog itself is answered with OK, so the cancel
    // comes from the check made after it, which also logs the reason.
    EXPECT_EQ(Choose(dir.File("gone/new.tle")), wxID_CANCEL);
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Error - folder does not exist:\n"));
}

// Answers a save dialog with a typed path and a chosen filter, and keeps
// the name it was opened with.
class ExpectSave : public wxExpectModalBase<wxFileDialog, ExpectSave>
{
public:
    // shownName, if given, receives the proposed name and must outlive the dialog call. The filter
    // is an index counted from 0.
    ExpectSave(const wxString& path, int filter, wxString* shownName = nullptr)
        : m_path(path), m_filter(filter), m_shownName(shownName)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        // Read before SetPath below, which would replace the proposed name with the answer. The
        // qualified call takes the base class's version, whatever the platform's dialog overrides.
        if (m_shownName)
            *m_shownName = dialog->wxFileDialogBase::GetFilename(); // as given to GTK
        dialog->SetFilterIndex(m_filter);
        dialog->SetPath(m_path);
        return wxID_OK;
    }

private:
    wxString m_path;
    int m_filter;
    wxString* m_shownName;
};

// Index 0 is text, 1 is CSV and 2 is all files. The CSV filter has two patterns, so it shows that
// the first one decides.
const char* const kListFilters = "Text Files (*.txt)|*.txt|CSV Files (*.csv;*.txt)|*.csv;*.txt|"
                                 "All Files (*.*)|*.*";

// Before, GTK's dialog gave "mylist" back as it was typed, and the program
// wrote a file without an extension (and asked nothing about mylist.csv).
TEST_F(ChooseOutFileTest, TypedNameWithoutExtensionGetsTheFiltersFirstOne)
{
    struct Case
    {
        const char* typed;
        int filter;
        const char* written;
    };
    // With filter 1, "*.csv;*.txt", the name mylist becomes mylist.csv. Filter 2 is "*.*", which
    // names no extension, so the name stays as typed. An extension already typed is kept even if
    // the filter does not list it: mylist.dat stays mylist.dat.
    const Case cases[] = {
        {"mylist", 1, "mylist.csv"},
        {"mylist", 0, "mylist.txt"},
        {"mylist", 2, "mylist"},
        {"mylist.dat", 1, "mylist.dat"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.filter));
        int result = 0;
        // No prompt is expected, as none of these files exists: the dialog call chooses a path and
        // writes nothing. path and extension carry over from one row to the next.
        wxTEST_DIALOG(result = qzFileCommon::ChooseOutFile(nullptr, kListFilters, folder, path,
                                                           extension, ""),
                      ExpectSave(dir.File(c.typed), c.filter));
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(path, dir.File(c.written));
    }

    // the completed name is the one asked about
    ASSERT_TRUE(WriteFile(dir.File("mylist.csv"), "x"));
    ExpectPrompt::Seen seen;
    int result = 0;
    // The dialog is answered with plain mylist, which does not exist. The prompt can come up only
    // if the extension is added before the check for an existing file.
    wxTEST_DIALOG(result = qzFileCommon::ChooseOutFile(nullptr, kListFilters, folder, path,
                                                       extension, ""),
                  ExpectSave(dir.File("mylist"), 1), ExpectPrompt(wxID_YES, &seen));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(path, dir.File("mylist.csv"));
    EXPECT_TRUE(seen.message.Contains(dir.File("mylist.csv"))) << seen.message;
}

TEST(FilterExtension, FirstPatternOfTheFilter)
{
    EXPECT_EQ(qzFileCommon::FilterExtension(kListFilters, 0), "txt");
    EXPECT_EQ(qzFileCommon::FilterExtension(kListFilters, 1), "csv");
    EXPECT_EQ(qzFileCommon::FilterExtension(kListFilters, 2), "");
    // The list has three filters, so 3 and -1 are both out of range. They give an empty extension,
    // as does a pattern without a dot.
    EXPECT_EQ(qzFileCommon::FilterExtension(kListFilters, 3), "");
    EXPECT_EQ(qzFileCommon::FilterExtension(kListFilters, -1), "");
    EXPECT_EQ(qzFileCommon::FilterExtension("Any|*", 0), "");
}

// Before, an empty proposed name was given to GTK as "*", which it takes
// as a name: saving wrote a file literally named "*.csv".
TEST_F(ChooseOutFileTest, EmptyProposedNameStaysEmpty)
{
    // Starts with a text that is not empty, so an empty result proves that the dialog's name was
    // really read. The proposed name is the fixture's path, still empty here.
    wxString shown = "unset";
    int result = 0;
    wxTEST_DIALOG(result = qzFileCommon::ChooseOutFile(nullptr, kListFilters, folder, path,
                                                       extension, ""),
                  ExpectSave(dir.File("new.csv"), 1, &shown));
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(shown, "");
}

TEST(DialogHelpKey, F1QueuesOneHelpCommandToTheParent)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "parent");
    int helpCommands = 0;
    // The counter sits on the frame, so it rises only when the command gets from the dialog to its
    // parent.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++helpCommands; }, wxID_HELP_CONTEXT);
    wxDialog* dialog = new wxDialog(frame, wxID_ANY, "dialog");
    wxTextCtrl* text = new wxTextCtrl(dialog, wxID_ANY);
    DialogHelp::BindHelpKey(dialog);

    wxKeyEvent f1(wxEVT_CHAR_HOOK);
    f1.m_keyCode = WXK_F1;
    f1.SetEventObject(text);
    // The event is handed straight to the dialog, so no keyboard focus is needed. F1 must be taken
    // and not skipped, or the key would go on to the text control too.
    EXPECT_TRUE(dialog->GetEventHandler()->ProcessEvent(f1));
    EXPECT_FALSE(f1.GetSkipped());

    wxKeyEvent letter(wxEVT_CHAR_HOOK);
    letter.m_keyCode = 'a';
    letter.SetEventObject(text);
    dialog->GetEventHandler()->ProcessEvent(letter);
    EXPECT_TRUE(letter.GetSkipped()); // goes on to the control

    // The help command is queued and not run inside the key handler, so it is counted after the
    // queue has been worked off.
    Waits::Queued();
    EXPECT_EQ(helpCommands, 1);

    // Without a parent F1 is consumed and nothing happens.
    wxDialog* orphan = new wxDialog(nullptr, wxID_ANY, "orphan");
    DialogHelp::BindHelpKey(orphan);
    wxKeyEvent again(wxEVT_CHAR_HOOK);
    again.m_keyCode = WXK_F1;
    EXPECT_TRUE(orphan->GetEventHandler()->ProcessEvent(again));
    // Waits here as well, so that a command queued by mistake would have arrived before the count
    // is compared with the earlier 1.
    Waits::Queued();
    EXPECT_EQ(helpCommands, 1);

    // Destroying a top-level window is put off until the event loop is idle. The waits below let
    // that happen before the next test starts.
    orphan->Destroy();
    dialog->Destroy();
    frame->Destroy();
    Waits::Gone(orphan);
    Waits::Gone(frame);
}

} // namespace
