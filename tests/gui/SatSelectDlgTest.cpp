// The satellite picker driven through its own event loop: filter, sort,
// selection keys and what OK, a double-click and Cancel hand back.
#include "Common/SatSelectDlg.h"
#include "tests/gui/DialogDriver.h"
#include "tests/gui/WindowManager.h"
#include "tests/support/RunTool.h"
#include "tests/support/KeyReady.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <clocale>
#include <vector>

using namespace DialogDriver;
using namespace TestSupport;

namespace
{

// A record whose line 1 carries the catalogue number and the eight
// designator columns (10-17); the picker reads nothing else of the lines.
TLEData Record(const char* name, int number, const char* designator)
{
    // The records are built in memory and never go through a file, so nothing here computes a
    // checksum; CatalogueFile below does that for sets that are loaded.
    TLEData record;
    // Names arrive as UTF-8 and are decoded explicitly, because the plain conversion from char*
    // follows the current locale and the locale test passes letters such as Ω.
    record.name = wxString::FromUTF8(name);
    // The widths hold the columns in place: %05d turns 5 into 00005, and %-8s pads "58002B" with
    // two spaces, so the epoch starts at the same column for every record.
    record.line1 = wxString::Format(
        "1 %05dU %-8s 24001.00000000  .00000000  00000-0  00000-0 0  9990", number, designator);
    record.line2 = wxString::Format(
        "2 %05d  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391  0000", number);
    return record;
}

// In source order; neither names nor designations are sorted.
TLEList Source()
{
    // Each record has a part in some test: "geo relay" and "Iss Test" show how letter case is
    // treated in sorting and filtering, and years 50 and 51 lie on either side of the century
    // switch. A change here also means changing kSourceOrder and the sorted lists below.
    TLEList list;
    list.Add(Record("NOAA 19", 33591, "09005A"));
    list.Add(Record("ISS (ZARYA)", 25544, "98067A"));
    list.Add(Record("geo relay", 44479, "19049A"));
    list.Add(Record("VANGUARD 1", 5, "58002B"));
    list.Add(Record("Iss Test", 99001, "24200A"));
    list.Add(Record("OBJECT 50", 99002, "50001A"));
    list.Add(Record("OBJECT 51", 99003, "51001A"));
    // No file of this name is opened; the name is set so that the tests can see it handed on in
    // m_Selected.
    list.fileName = "/data/sats/several.tle";
    return list;
}

// Reads the rows in the order shown, after filter and sort. ToStdString converts by the current
// locale, so this helper suits ASCII names only; the locale test reads its cells with utf8_string
// instead.
std::vector<std::string> Column(const SatSelectDlg& dialog, int column)
{
    std::vector<std::string> texts;
    for (long row = 0; row < dialog.m_List->GetItemCount(); ++row)
        texts.push_back(dialog.m_List->GetItemText(row, column).ToStdString());
    return texts;
}

// Stands in for a mouse click on a column header. ProcessEvent runs the handlers before it
// returns, so the caller can read the new row order on its next line.
void ClickHeader(SatSelectDlg& dialog, int column)
{
    wxListEvent event(wxEVT_LIST_COL_CLICK, dialog.m_List->GetId());
    event.m_col = column;
    event.SetEventObject(dialog.m_List);
    dialog.m_List->GetEventHandler()->ProcessEvent(event);
}

void SelectRow(SatSelectDlg& dialog, long row)
{
    // The first flag is the mask, the second the value: the call asks for the selected state alone
    // and says nothing about the focused one.
    dialog.m_List->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

bool OkEnabled(SatSelectDlg& dialog)
{
    // Update-UI events normally go out in idle time, and none passes between two statements of a
    // test. Sending them here brings the button up to date before it is read.
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return dialog.m_OKButton->IsEnabled();
}

// The names of Source() in the same order. It is the expected listing whenever neither a filter
// nor a sort applies, and its size is the expected record count.
const std::vector<std::string> kSourceOrder = {"NOAA 19",  "ISS (ZARYA)", "geo relay", "VANGUARD 1",
                                               "Iss Test", "OBJECT 50",   "OBJECT 51"};

} // namespace

TEST(SatSelectDlg, FilterSearchesStoredNamesWithWhatTheUserTypedInUpperCase)
{
    // The dialog is given a pointer to this list, so the list is declared first and outlives the
    // dialog.
    TLEList source = Source();
    SatSelectDlg dialog(nullptr, -1, "Select Satellite:");
    dialog.m_Source = &source;
    dialog.m_SingleSelection = true;
    const int result = ShowWith(
        dialog,
        [&]
        {
            EXPECT_EQ(Column(dialog, 0), kSourceOrder);
            // The two-digit year takes the century 20 up to 50, 19 above.
            EXPECT_EQ(Column(dialog, 1),
                      (std::vector<std::string>{"2009-005A", "1998-067A", "2019-049A", "1958-002B",
                                                "2024-200A", "2050-001A", "1951-001A"}));
            // Rows are listed but none is selected yet, and that alone must keep OK disabled.
            EXPECT_FALSE(OkEnabled(dialog));

            // SetValue sends a text event, as typing does, so the list is already filtered when
            // the next line reads it; ChangeValue would send none.
            dialog.m_FilterText->SetValue("iss");
            // m_Filter keeps the text as typed. Only the comparison uses capitals: "iss" is looked
            // up as "ISS", which finds "ISS (ZARYA)" and passes over "Iss Test".
            EXPECT_EQ(dialog.m_Filter, "iss");
            EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"ISS (ZARYA)"}));
            dialog.m_FilterText->SetValue("Test");
            EXPECT_TRUE(Column(dialog, 0).empty()) << "\"Iss Test\" holds TEST only in mixed case";
            // 067 occurs in the designation 1998-067A but in none of the names, so any row left
            // would come from a search of the second column.
            dialog.m_FilterText->SetValue("067");
            EXPECT_TRUE(Column(dialog, 0).empty()) << "designations are not searched";
            EXPECT_FALSE(OkEnabled(dialog));
            dialog.m_FilterText->SetValue("");
            EXPECT_EQ(Column(dialog, 0), kSourceOrder);
            dialog.EndModal(wxID_CANCEL);
        });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(dialog.m_Selected.empty());
    EXPECT_EQ(source.size(), kSourceOrder.size()) << "the source is never changed";

    // This dialog gets no m_Source at all: opening, the OK state and a click on a header must all
    // cope with m_Source as the constructor leaves it.
    SatSelectDlg empty(nullptr, -1, "Select Satellite:");
    ShowWith(empty,
             [&]
             {
                 EXPECT_EQ(empty.m_List->GetItemCount(), 0);
                 EXPECT_FALSE(OkEnabled(empty));
                 ClickHeader(empty, 0);
                 empty.EndModal(wxID_CANCEL);
             });
}

TEST(SatSelectDlg, SortsByColumnAndRowsKeepPointingAtTheirRecords)
{
    TLEList source = Source();
    SatSelectDlg dialog(nullptr, -1, "Select Satellite:");
    dialog.m_Source = &source;
    dialog.m_SingleSelection = true;
    const int result = ShowWith(
        dialog,
        [&]
        {
            ClickHeader(dialog, 0);
            // Case is ignored: by plain character codes "geo relay" would come last, after
            // "VANGUARD 1". "ISS (ZARYA)" precedes "Iss Test" because after the shared "iss " the
            // "(" sorts before "t".
            EXPECT_EQ(Column(dialog, 0),
                      (std::vector<std::string>{"geo relay", "ISS (ZARYA)", "Iss Test", "NOAA 19",
                                                "OBJECT 50", "OBJECT 51", "VANGUARD 1"}));
            ClickHeader(dialog, 0); // always ascending
            EXPECT_EQ(Column(dialog, 0).front(), "geo relay");
            ClickHeader(dialog, 1);
            // The order follows the full year. By the two stored digits, 09 would come first and
            // 98 last, whereas here 1951 leads and 2050 ends the list.
            EXPECT_EQ(Column(dialog, 1),
                      (std::vector<std::string>{"1951-001A", "1958-002B", "1998-067A", "2009-005A",
                                                "2019-049A", "2024-200A", "2050-001A"}));
            // A change of the filter brings back the source order.
            dialog.m_FilterText->SetValue("O");
            // The O must be a capital in the stored name, so "geo relay" drops out although it
            // contains an o.
            EXPECT_EQ(Column(dialog, 0),
                      (std::vector<std::string>{"NOAA 19", "OBJECT 50", "OBJECT 51"}));
            // Sorting the three filtered rows gives 1951, 2009, 2050. Row 0 is now the last record
            // of the source, so a row number used directly as an index, into the source or the
            // unsorted filtered rows, would hand back "NOAA 19".
            ClickHeader(dialog, 1);
            ASSERT_EQ(Column(dialog, 0).front(), "OBJECT 51");
            SelectRow(dialog, 0);
            EXPECT_TRUE(OkEnabled(dialog));
            Click(dialog.m_OKButton);
        });
    ASSERT_EQ(result, wxID_OK);
    // An assertion rather than an expectation, because front() on an empty list is undefined.
    ASSERT_EQ(dialog.m_Selected.size(), 1u);
    const TLEData& chosen = dialog.m_Selected.front();
    EXPECT_EQ(chosen.name, "OBJECT 51");
    // Comparing the whole line, with its number 99003, shows that the record itself came back and
    // not merely a matching name.
    EXPECT_EQ(chosen.line1, Record("OBJECT 51", 99003, "51001A").line1);
    EXPECT_EQ(dialog.m_Selected.fileName, source.fileName);
}

// Before, the name column was lowered by the locale and compared in the
// Windows-1252 bytes: under LANG=C İzmir sorted after Zürich, and a name
// with a letter beyond the code page (Ω) counted as empty and came first;
// the filter "ä" found "ärhus" but not "Ärhus".
TEST(SatSelectDlg, NamesSortAndFilterAlikeUnderEveryLocale)
{
    TLEList source;
    const char* names[] = {"Zürich", "Ωmega", "İzmir", "ärhus", "Ibiza", "Ärhus", "ßad", "Øresund"};
    // The bound must equal the number of names above. All records share one designation, so only
    // the names can decide the order.
    for (int i = 0; i < 8; ++i)
        source.Add(Record(names[i], 90001 + i, "24001A"));
    for (const char* locale : {"C", "C.UTF-8"})
    {
        SCOPED_TRACE(locale);
        // Copied into a string at once, since the pointer setlocale returns may be overwritten by
        // the next call, which comes on the following line.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << "locale is not installed";
        SatSelectDlg dialog(nullptr, -1, "Select Satellite:");
        dialog.m_Source = &source;
        std::vector<std::string> sorted, filtered;
        ShowWith(dialog,
                 [&]
                 {
                     ClickHeader(dialog, 0);
                     // Read as UTF-8 and not through Column(), whose conversion depends on the
                     // very locale being varied here.
                     for (long row = 0; row < dialog.m_List->GetItemCount(); ++row)
                         sorted.push_back(dialog.m_List->GetItemText(row, 0).utf8_string());
                     dialog.m_FilterText->SetValue(wxString::FromUTF8("ä"));
                     for (long row = 0; row < dialog.m_List->GetItemCount(); ++row)
                         filtered.push_back(dialog.m_List->GetItemText(row, 0).utf8_string());
                     dialog.EndModal(wxID_CANCEL);
                 });
        // The locale belongs to the whole process, so it is put back before anything else runs. A
        // check that returns early, placed between the switch and this line, would leave the
        // changed locale to later tests.
        std::setlocale(LC_ALL, previous.c_str());
        // by the lowered code points: i, z, ß U+00DF, ä U+00E4, ø U+00F8, ω U+03C9
        EXPECT_EQ(sorted, (std::vector<std::string>{"Ibiza", "İzmir", "Zürich", "ßad", "ärhus",
                                                    "Ärhus", "Øresund", "Ωmega"}));
        // the filter in capitals, the names as stored
        EXPECT_EQ(filtered, (std::vector<std::string>{"Ärhus"}));
    }
}

TEST(SatSelectDlg, CtrlASelectsEveryRowOnlyWithoutSingleSelection)
{
    TLEList source = Source();
    SatSelectDlg single(nullptr, -1, "Select Satellite:");
    single.m_Source = &source;
    single.m_SingleSelection = true;
    ShowWith(single,
             [&]
             {
                 // The keys of the list, as when the user has moved to it.
                 single.m_List->SetFocus();
                 // PressKey returns true when the dialog lets the key pass and false when it has
                 // handled the key itself; the third argument is the Control key.
                 EXPECT_TRUE(PressKey(single, 'A', true)) << "goes on to the list";
                 EXPECT_EQ(single.m_List->GetSelectedItemCount(), 0);
                 single.EndModal(wxID_CANCEL);
             });

    // m_SingleSelection is not set here, and the checks below rely on its initial value allowing
    // several rows.
    SatSelectDlg multiple(nullptr, -1, "Select Satellite:");
    multiple.m_Source = &source;
    int selectionEvents = 0;
    // List events travel up to the dialog, so a handler bound here sees them. Skip() passes each
    // one on to the dialog's own handlers, which keeps the counter from changing what is tested.
    multiple.Bind(wxEVT_LIST_ITEM_SELECTED,
                  [&](wxListEvent& e)
                  {
                      ++selectionEvents;
                      e.Skip();
                  });
    const int result = ShowWith(
        multiple,
        [&]
        {
            multiple.m_List->SetFocus();
            EXPECT_TRUE(PressKey(multiple, 'A', false)) << "A without Control is an ordinary key";
            EXPECT_EQ(multiple.m_List->GetSelectedItemCount(), 0);
            // Sorting first makes the order of the result meaningful: the chosen records must come
            // back as the rows stand, not as the source holds them.
            ClickHeader(multiple, 0);
            EXPECT_FALSE(PressKey(multiple, 'A', true));
            EXPECT_EQ(multiple.m_List->GetSelectedItemCount(), static_cast<int>(source.size()));
            EXPECT_EQ(selectionEvents, 0) << "the list's events are held back while it selects";
            // The flag must be off again afterwards. Left on, the list's later events would stop
            // at the list and not reach the dialog.
            EXPECT_EQ(multiple.m_List->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS, 0);
            Click(multiple.m_OKButton);
        });
    ASSERT_EQ(result, wxID_OK);
    std::vector<std::string> names;
    for (const TLEData& record : multiple.m_Selected)
        names.push_back(record.name.ToStdString());
    // All seven records in name order, the order the click on the header gave the rows.
    EXPECT_EQ(names, (std::vector<std::string>{"geo relay", "ISS (ZARYA)", "Iss Test", "NOAA 19",
                                               "OBJECT 50", "OBJECT 51", "VANGUARD 1"}));
}

TEST(SatSelectDlg, CtrlAInTheFilterSelectsItsText)
{
    TLEList source = Source();
    SatSelectDlg dialog(nullptr, -1, "Select Satellite:");
    dialog.m_Source = &source;
    ShowWith(dialog,
             [&]
             {
                 dialog.m_FilterText->SetValue("O");
                 dialog.m_FilterText->SetFocus();
                 // Focus arrives asynchronously and some displays give none. The dialog is ended
                 // before the skip because GTEST_SKIP only returns from this callback, not from
                 // ShowWith.
                 if (!Waits::Until(
                         [&] { return wxWindow::FindFocus() == dialog.m_FilterText; },
                         "the keyboard focus in the filter"))
                 {
                     dialog.EndModal(wxID_CANCEL);
                     GTEST_SKIP() << "no keyboard focus on this display";
                 }
                 // Moving the caret to the end drops any selection that setting the focus made, so
                 // the range 0 to 1 found below can only come from Ctrl+A.
                 dialog.m_FilterText->SetInsertionPointEnd();
                 EXPECT_FALSE(PressKey(dialog, 'A', true));
                 long from = -1;
                 long to = -1;
                 dialog.m_FilterText->GetSelection(&from, &to);
                 EXPECT_EQ(from, 0);
                 EXPECT_EQ(to, 1);
                 // This dialog is not set to single selection, so Ctrl+A could have selected rows
                 // as well; with the focus in the filter it must leave the list alone.
                 EXPECT_EQ(dialog.m_List->GetSelectedItemCount(), 0);
                 dialog.EndModal(wxID_CANCEL);
             });
}

TEST(SatSelectDlg, DoubleClickChoosesTheRowAndKeysReachTheParent)
{
    TLEList source = Source();
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "main");
    int helpCommands = 0;
    // Counts the help command at the parent frame, where F1 pressed in the picker is expected to
    // end up.
    parent->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++helpCommands; }, wxID_HELP_CONTEXT);

    {
        // The inner block destroys the dialog before its parent frame is destroyed further down.
        SatSelectDlg dialog(parent, -1, "Select Satellite:");
        dialog.m_Source = &source;
        dialog.m_SingleSelection = true;
        const int result =
            ShowWith(dialog,
                     [&]
                     {
                         // False means that the picker took F1 itself; the command it causes is
                         // counted only after the dialog has closed.
                         EXPECT_FALSE(PressKey(dialog, WXK_F1));
                         // The activation event built below only names a row. A real double-click
                         // also selects it first, so the selection is made by hand.
                         SelectRow(dialog, 1);
                         wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, dialog.m_List->GetId());
                         activated.m_itemIndex = 1;
                         activated.SetEventObject(dialog.m_List);
                         dialog.m_List->GetEventHandler()->ProcessEvent(activated);
                     });
        ASSERT_EQ(result, wxID_OK);
        ASSERT_EQ(dialog.m_Selected.size(), 1u);
        EXPECT_EQ(dialog.m_Selected.front().name, "ISS (ZARYA)");
        EXPECT_EQ(dialog.m_Selected.fileName, "/data/sats/several.tle");
    }
    // Lets queued events run first, so that a help command posted rather than sent directly is
    // included in the count.
    Waits::Queued();
    EXPECT_EQ(helpCommands, 1);

    {
        SatSelectDlg dialog(parent, -1, "Select Satellite:");
        dialog.m_Source = &source;
        const int result = ShowWith(dialog,
                                    [&]
                                    {
                                        // A row is selected before Escape, so the empty result
                                        // shows that cancelling discards a selection that was
                                        // really there.
                                        SelectRow(dialog, 0);
                                        PressKey(dialog, WXK_ESCAPE);
                                    });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_TRUE(dialog.m_Selected.empty());
    }
    // Destroy() on a top-level window only schedules the deletion, so the test waits until the
    // frame is gone and does not leave it to the next test.
    parent->Destroy();
    Waits::Gone(parent);
}

// The picker opens with the focus in the filter, so what the user types
// filters the list and chooses nothing (in the list, the type-ahead jumped
// to "ISS (NAUKA)" and the space chose it); Shift+Tab goes back to the list,
// where Down and Enter choose the one row left. Real keys, under a window
// manager that gives the dialog the keyboard.
TEST(SatSelectDlg, OpensWithTheFocusInTheFilterSoTypingFiltersAndChoosesNothing)
{
    ASSERT_FALSE(RunTool({"sh", "-c", "command -v openbox"}).empty()) << "openbox is missing";
    ScopedWindowManager wm;
    TLEList source = Source();
    // With a second "ISS (" name in the list, the filter has to take in the final Z before one row
    // remains.
    source.Add(Record("ISS (NAUKA)", 49044, "21066A"));
    SatSelectDlg dialog(nullptr, -1, "Select Satellite:");
    dialog.m_Source = &source;
    dialog.m_SingleSelection = true;
    bool stillOpen = false;
    wxWindow* focusAtOpen = nullptr;
    wxWindow* focusAfterShiftTab = nullptr;
    std::vector<std::string> shownAfterTyping;
    const int result = ShowWith(
        dialog,
        [&]
        {
            // Real keys go to whichever window has the keyboard, so nothing is sent until the
            // picker is both shown and active.
            Waits::Shown(dialog);
            Waits::Until([&] { return dialog.IsActive(); },
                         "the window manager to give the picker the keyboard");
            focusAtOpen = wxWindow::FindFocus();
            wxUIActionSimulator keys;
            // "ISS (Z" on the keyboard the display has (a US layout).
            const struct
            {
                // The key without Shift, with Shift given separately: '9' with Shift types "(".
                int key;
                int modifiers;
            } typed[] = {{'i', wxMOD_SHIFT}, {'s', wxMOD_SHIFT}, {'s', wxMOD_SHIFT},
                         {' ', wxMOD_NONE},  {'9', wxMOD_SHIFT}, {'z', wxMOD_SHIFT}};
            // Each time, the keys have reached the picker once the display
            // has caught up.
            for (const auto& t : typed)
                keys.Char(t.key, t.modifiers);
            Waits::DisplayCaughtUp();
            shownAfterTyping = Column(dialog, 0);
            // Taken before any key that is meant to choose, so a satellite chosen by the typed
            // space would show here and not be mistaken for the later Enter.
            stillOpen = dialog.IsModal() && dialog.m_Selected.empty();
            keys.Char(WXK_TAB, wxMOD_SHIFT);
            Waits::DisplayCaughtUp();
            focusAfterShiftTab = wxWindow::FindFocus();
            keys.Char(WXK_DOWN);
            Waits::DisplayCaughtUp();
            // An Enter that comes too soon after the dialog appears is ignored, so the test waits
            // until answering keys are accepted.
            ASSERT_TRUE(WaitUntilKeyReady(dialog));
            keys.Char(WXK_RETURN);
            Waits::DisplayCaughtUp();
        });
    EXPECT_EQ(focusAtOpen, dialog.m_FilterText) << "the focus when the picker opens";
    // The complete text also shows that no key was lost or went to another window.
    EXPECT_EQ(dialog.m_Filter, "ISS (Z");
    EXPECT_EQ(shownAfterTyping, (std::vector<std::string>{"ISS (ZARYA)"}));
    EXPECT_TRUE(stillOpen) << "typing chose a satellite";
    EXPECT_EQ(focusAfterShiftTab, dialog.m_List);
    ASSERT_EQ(result, wxID_OK);
    ASSERT_EQ(dialog.m_Selected.size(), 1u);
    EXPECT_EQ(dialog.m_Selected.front().name, "ISS (ZARYA)");
}

namespace
{

// The TLE checksum: the digits summed, a minus counted as 1, modulo 10.
wxString WithChecksum(wxString line)
{
    int sum = 0;
    for (const wxUniChar c : line.substr(0, 68))
        sum += c == '-' ? 1 : (c >= '0' && c <= '9' ? int(c.GetValue() - '0') : 0);
    return line.substr(0, 68) + wxString::Format("%d", sum % 10);
}

// A file of 10,000 sets as a catalogue gives them: objects first, ISS
// (ZARYA) among them, then a run of STARLINK sets.
wxString CatalogueFile(const TempDir& dir)
{
    wxString text;
    for (int i = 0; i < 10000; ++i)
    {
        // Numbers run from 10000 to 19999 and so always fill the five columns of the catalogue
        // number.
        const int number = 10000 + i;
        wxString name = wxString::Format("OBJECT %d", number);
        // The counts expected below come from here: one name contains "ISS (Z", and i from 7000 to
        // 9999 gives 3000 names, STARLINK-8000 to STARLINK-10999. Changing either bound changes
        // the table of cases.
        if (i == 4321)
            name = "ISS (ZARYA)";
        else if (i >= 7000)
            name = wxString::Format("STARLINK-%d", 1000 + i);
        text << name << "\n"
             << WithChecksum(wxString::Format(
                    "1 %05dU 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2920", number))
             << "\n"
             << WithChecksum(wxString::Format(
                    "2 %05d  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563530", number))
             << "\n";
    }
    const wxString path = dir.File("catalogue.tle");
    WriteFile(path, text.utf8_string());
    return path;
}

// Real keys, as the user types them on the display's US layout.
void Type(wxUIActionSimulator& keys, const char* text)
{
    for (const char* c = text; *c; ++c)
    {
        // Covers capitals and "(", which need Shift; other characters are sent unchanged without
        // it. "S" becomes Shift+s, while "-" and the space go as they are. Another shifted symbol
        // would need its own mapping here.
        const bool upper = (*c >= 'A' && *c <= 'Z') || *c == '(';
        const int key = *c == '(' ? '9' : (upper ? *c - 'A' + 'a' : *c);
        keys.Char(key, upper ? wxMOD_SHIFT : wxMOD_NONE);
    }
    // Returns only after the display has caught up, so callers can read the filtered list straight
    // away.
    Waits::DisplayCaughtUp();
}

} // namespace

// From the filter, Enter chooses the one row listed, and Down leads into the
// list at its first row. Before, Down went on to Cancel, so "ISS (Z", Down,
// Enter cancelled the picker, and Enter alone did nothing.
TEST(SatSelectDlg, TheKeyboardChoosesFromTheFilterInAWholeCatalogue)
{
    ASSERT_FALSE(RunTool({"sh", "-c", "command -v openbox"}).empty()) << "openbox is missing";
    ScopedWindowManager wm;
    TempDir dir;
    // Loaded once and shared by all cases; each case opens a new dialog on it, so no filter or
    // selection carries over.
    TLEList source;
    ASSERT_TRUE(source.LoadFile(CatalogueFile(dir)));
    ASSERT_EQ(source.size(), 10000u);

    // From the filter, one Down selects row 0 and a second Down, now in the list, moves to row 1.
    // Up from the filter also leads to row 0.
    const struct
    {
        const char* typed;
        std::vector<int> keys;
        long chosenRow; // -1: the picker stays open
        long listed;
    } cases[] = {
        {"ISS (Z", {WXK_RETURN}, 0, 1},
        {"STARLINK", {WXK_DOWN, WXK_RETURN}, 0, 3000},
        {"STARLINK", {WXK_DOWN, WXK_DOWN, WXK_RETURN}, 1, 3000},
        {"STARLINK", {WXK_UP, WXK_RETURN}, 0, 3000},
        {"STARLINK", {WXK_RETURN}, -1, 3000}, // several rows: Enter does nothing
        {"NOSUCH", {WXK_RETURN}, -1, 0},
        {"NOSUCH", {WXK_DOWN}, -1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // The number of keys tells apart cases with the same text, such as Down, Enter (2) and
        // Down, Down, Enter (3).
        SCOPED_TRACE(c.keys.size());
        SatSelectDlg dialog(nullptr, -1, "Select Satellite:");
        dialog.m_Source = &source;
        dialog.m_SingleSelection = true;
        long listed = -1;
        std::vector<std::string> firstRows;
        wxWindow* focus = nullptr; // before the last key
        wxWindow* focusAfter = nullptr;
        bool openAfterKeys = false;
        const int result = ShowWith(dialog,
                                    [&]
                                    {
                                        Waits::Shown(dialog);
                                        Waits::Until([&] { return dialog.IsActive(); },
                                                     "the window manager to give the "
                                                     "picker the keyboard");
                                        // A failed assertion leaves only this callback. The checks
                                        // after ShowWith still run, and listed stays at -1, a
                                        // value no case expects.
                                        ASSERT_EQ(wxWindow::FindFocus(), dialog.m_FilterText);
                                        wxUIActionSimulator keys;
                                        Type(keys, c.typed);
                                        listed = dialog.m_List->GetItemCount();
                                        firstRows = Column(dialog, 0);
                                        // The cases choose row 0 or 1 at most, so two names are
                                        // enough. The minimum stops resize from padding a shorter
                                        // list with empty names.
                                        firstRows.resize(std::min<size_t>(firstRows.size(), 2));
                                        for (int key : c.keys)
                                        {
                                            // Overwritten before each key, so after the loop it
                                            // holds the focus as it was just before the last one.
                                            focus = wxWindow::FindFocus();
                                            ASSERT_TRUE(WaitUntilKeyReady(dialog));
                                            keys.Char(key);
                                            Waits::DisplayCaughtUp();
                                        }
                                        focusAfter = wxWindow::FindFocus();
                                        openAfterKeys = dialog.IsModal();
                                    });
        EXPECT_EQ(dialog.m_Filter, c.typed);
        EXPECT_EQ(listed, c.listed);
        if (c.chosenRow < 0)
        {
            EXPECT_TRUE(openAfterKeys);
            // No key answered the dialog, so ShowWith had to end it itself, which this result
            // value reports.
            EXPECT_EQ(result, GuardResult);
            EXPECT_TRUE(dialog.m_Selected.empty());
            if (c.keys.front() == WXK_DOWN)
            {
                EXPECT_EQ(focusAfter, dialog.m_FilterText) << "an empty list";
            }
            continue;
        }
        // With a single key, that key goes to the filter itself, so the list is expected to have
        // the focus only when there were more.
        if (c.keys.size() > 1)
        {
            EXPECT_EQ(focus, dialog.m_List) << "the last key went to the list";
        }
        ASSERT_EQ(result, wxID_OK);
        ASSERT_EQ(dialog.m_Selected.size(), 1u);
        // Keeps the index below within the names saved, in case the filter listed fewer rows than
        // the case expects.
        ASSERT_LT(size_t(c.chosenRow), firstRows.size());
        EXPECT_EQ(dialog.m_Selected.front().name, firstRows[size_t(c.chosenRow)]);
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // chosen name begins with the typed text.
        EXPECT_TRUE(firstRows[size_t(c.chosenRow)].rfind(c.typed, 0) == 0) << firstRows[0];
        EXPECT_EQ(dialog.m_Selected.fileName, source.fileName);
    }
}
