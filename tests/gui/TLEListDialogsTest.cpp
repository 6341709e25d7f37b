// Choosing, loading and saving element files through the dialogs.
#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/testing.h>

using namespace TestSupport;

namespace
{

// Compared byte for byte with the saved file below, so its line ends must be those the list
// writes.
const char* const kRecord = "ISS (ZARYA)\n"
                            "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\n"
                            "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\n";

// Answers the save dialog and keeps the file name it proposed.
class ExpectSave : public wxExpectModalBase<wxFileDialog, ExpectSave>
{
public:
    ExpectSave(const wxString& answer, wxString* proposed) : m_answer(answer), m_proposed(proposed) {}

protected:
    // The proposal is read through the base class, past any platform override, and before SetPath
    // puts the answer in its place.
    int OnInvoked(wxFileDialog* dialog) const override
    {
        *m_proposed = dialog->wxFileDialogBase::GetFilename();
        dialog->SetPath(m_answer);
        return wxID_OK;
    }

private:
    wxString m_answer;
    // Not owned: it points at the test's own variable, which the const OnInvoked can still write
    // through it.
    wxString* m_proposed;
};

TEST(TLEListDialogs, LoadSetsTheFileNameAndSaveProposesASafeName)
{
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir.File("sats.tle"), kRecord));
    LogCapture log;
    TLEList list;
    wxString folder = dir.Path();
    bool loaded = false;
    wxTEST_DIALOG(loaded = list.ChooseAndLoadFile(nullptr, folder),
                  wxExpectModal<wxFileDialog>(dir.File("sats.tle")));
    ASSERT_TRUE(loaded) << log.Dump();
    EXPECT_EQ(list.fileName, dir.File("sats.tle"));
    EXPECT_EQ(list.size(), 1u);

    wxString proposed;
    bool saved = false;
    wxTEST_DIALOG(saved = list.ChooseAndSaveFile(nullptr, folder, "", "ISS (ZARYA)"),
                  ExpectSave(dir.File("out.tle"), &proposed));
    EXPECT_TRUE(saved) << log.Dump();
    // The blank becomes an underscore; the brackets stay.
    EXPECT_EQ(proposed, "ISS_(ZARYA)");
    EXPECT_EQ(list.fileName, dir.File("out.tle"));
    EXPECT_EQ(ReadFile(dir.File("out.tle")), std::string(kRecord)); // no byte-order mark

    // without a default name the list's own file name less its extension
    wxTEST_DIALOG(saved = list.ChooseAndSaveFile(nullptr, folder, "", ""),
                  ExpectSave(dir.File("again.tle"), &proposed));
    // The save above gave the list its new name, so this comes from out.tle and not from the
    // sats.tle it was loaded from.
    EXPECT_EQ(proposed, "out");
}

TEST(TLEListDialogs, EmptyFilesAndEmptyLists)
{
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir.File("empty.tle"), "\n\n"));
    LogCapture log;
    TLEList list;
    wxString folder = dir.Path();
    // Starts as true, so that the false below can come from the call alone.
    bool loaded = true;
    wxTEST_DIALOG(loaded = list.ChooseAndLoadFile(nullptr, folder),
                  wxExpectModal<wxFileDialog>(dir.File("empty.tle")));
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(list.fileName.empty());
    EXPECT_TRUE(log.Contains(wxLOG_Error, "No TLE records found in file.\n" + dir.File("empty.tle")));

    // Cleared so that the count of one below is the save's own message.
    log.Clear();
    // No dialog answer is lined up here: the empty list is refused before a file dialog would
    // open.
    EXPECT_FALSE(list.ChooseAndSaveFile(nullptr, folder, "", ""));
    ASSERT_EQ(log.Count(wxLOG_Error), 1);
    EXPECT_EQ(log.Entries()[0].text, "Found no satellites to list!  ");

    wxString proposed;
    TLEList unnamed;
    // One record makes the list fit to be saved; added in memory, it brings no file name with it.
    unnamed.Add(TLEData{"X", "1", "2"});
    bool saved = false;
    wxTEST_DIALOG(saved = unnamed.ChooseAndSaveFile(nullptr, folder, "", ""),
                  ExpectSave(dir.File("n.tle"), &proposed));
    EXPECT_TRUE(saved);
    // With neither a default name nor a file name to go by, a fixed name is proposed.
    EXPECT_EQ(proposed, "SatelliteTLEList");
}

} // namespace
