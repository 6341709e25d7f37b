// Saving a pointing list through the file dialog, answered by the test, and
// a picture of an HTML list for a person to look at.
#include "Common/NoradSat.h"
#include "Common/TLEData.h"
#include "Pelorin/ZOVAzElLabels.h"
#include "tests/gui/DialogAnswers.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/html/htmprint.h>
#include <wx/testing.h>

#include <regex>

using namespace TestSupport;

namespace
{

// Answers the save dialog with a path and keeps what the dialog proposed.
class ExpectSave : public wxExpectModalBase<wxFileDialog, ExpectSave>
{
public:
    // Filled by OnInvoked through a pointer, since that method is const and cannot store results
    // in the object. The caller owns it and must keep it alive until the dialog has been answered.
    struct Seen
    {
        wxString title, name, wildcard;
    };
    // A null seen means the proposals are not recorded. The id becomes the result of the modal
    // call, so wxID_CANCEL plays the user who backs out.
    ExpectSave(const wxString& answer, Seen* seen, int id = wxID_OK)
        : m_answer(answer), m_seen(seen), m_id(id)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        // The proposals must be read after this wait and before AnswerChooser, which puts the
        // test's own path in the dialog.
        WaitForProposedName(*dialog);
        if (m_seen)
        {
            m_seen->title = dialog->GetMessage();
            m_seen->name = dialog->GetFilename();
            m_seen->wildcard = dialog->GetWildcard();
        }
        // The path is entered for a cancel too, so CancelWritesNothing covers a user who picked a
        // file and then backed out.
        AnswerChooser(*dialog, m_answer);
        return m_id;
    }

private:
    wxString m_answer;
    Seen* m_seen;
    int m_id;
};

// One label is enough to get past the empty-list check. Its name and time reappear in the proposed
// file name, with "SAT 1" as SAT_1 and "06:07:08" as 06-07-08.
void FillExample(ZOVAzElLabels& labels)
{
    labels.m_SatName = "SAT 1";
    labels.m_LabelStep = 1.0;
    AzElLabel label;
    label.m_Az = 12.34;
    label.m_El = 5.0;
    label.m_Time = "2024-03-05 06:07:08";
    labels.m_List.push_back(label);
}

TEST(SavePointingList, EmptyListIsReportedWithoutADialog)
{
    ZOVAzElLabels labels;
    wxString folder = "/tmp";
    LogCapture log;
    EXPECT_TRUE(labels.ChooseAndSaveFile(nullptr, folder, 0, 0, 0, "Home").empty());
    // Stops here on any other count, because front() below needs an element.
    ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
    const LogEntry entry = log.AtLevel(wxLOG_Error).front();
    EXPECT_EQ(entry.text, "No AzEl data to save!");
    EXPECT_EQ(entry.file, "Pelorin/ZOVAzElLabels");
    EXPECT_EQ(entry.function, "ZOVAzElLabels::ChooseAndSaveFile");
}

TEST(SavePointingList, ExtensionChoosesTheForm)
{
    const struct
    {
        // Passed to the dialog as the typed name. The expected start of the file is the UTF-8 byte
        // order mark and a quoted field for text, or the signature of the HTML or PDF form.
        const char* name;
        const char* startsWith;
        const char* written; // when not the typed name
    } cases[] = {
        {"list.csv", "\xEF\xBB\xBF\"ZOV", nullptr},
        {"list.txt", "\xEF\xBB\xBF\"ZOV", nullptr},
        // a typed name without an extension gets the selected filter's
        {"list", "\xEF\xBB\xBF\"ZOV", "list.csv"},
        {"list.htm", "<!DOCTYPE HTML", nullptr},
        {"list.html", "<!DOCTYPE HTML", nullptr},
        {"LIST.HTM", "<!DOCTYPE HTML", nullptr},
        {"list.PDF", "%PDF-", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new folder for each case: "list.csv" and "list" both end as list.csv, and a leftover
        // file could hide a failure.
        TempDir dir;
        ZOVAzElLabels labels;
        FillExample(labels);
        wxString folder = dir.Path();
        ExpectSave::Seen seen;
        wxString written;
        wxTEST_DIALOG(written = labels.ChooseAndSaveFile(nullptr, folder, -34, 151, 0, "Home"),
                      ExpectSave(dir.File(c.name), &seen));
        EXPECT_EQ(written, dir.File(c.written ? c.written : c.name));
        EXPECT_EQ(folder, dir.Path());
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test.
        EXPECT_EQ(ReadFile(written).rfind(c.startsWith, 0), 0u);
        EXPECT_EQ(seen.title, "Select AzEl Output File Name...");
        // The toolkit adds the extension of the first filter.
        EXPECT_EQ(seen.name, "SatellitePointingList-Home-SAT_1-2024-03-05_06-07-08.csv");
        EXPECT_EQ(seen.wildcard, ZOVAzElLabels::SaveFilter);
    }
}

TEST(SavePointingList, CancelWritesNothing)
{
    TempDir dir;
    ZOVAzElLabels labels;
    FillExample(labels);
    wxString folder = dir.Path();
    // Starts non-empty, so the check for an empty result proves that the call returned one.
    wxString written = "x";
    wxTEST_DIALOG(written = labels.ChooseAndSaveFile(nullptr, folder, 0, 0, 0, ""),
                  ExpectSave(dir.File("list.csv"), nullptr, wxID_CANCEL));
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(wxFileExists(dir.File("list.csv")));
}

// The ISS element set printed as the example of the two-line format in the
// Wikipedia article "Two-line element set".
TLEData IssTle()
{
    TLEData tle;
    tle.name = "ISS (ZARYA)";
    // The fields of an element set are found by column, so the runs of spaces are data and must
    // not be tidied.
    tle.line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    return tle;
}

// Counts matches that do not overlap. A default-built iterator marks the end, so no match gives 0.
int CountOf(const std::string& text, const char* pattern)
{
    std::regex re(pattern);
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

TEST(SavePointingList, HtmlOfAnIssDayHasEveryRowAndIsPictured)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(IssTle()));
    ZOVAzElLabels labels;
    // The height is given as 0.046 and shows up in the page as "46 m".
    ASSERT_TRUE(labels.CalcPass(sat, 51.4779, -0.0015, 0.046, 0.0, 1440.0, 1.0));
    ASSERT_GT(labels.m_List.size(), 20u);
    TempDir dir;
    const wxString path = dir.File("iss.htm");
    ASSERT_TRUE(labels.SaveHTMLFile(path, 51.4779, -0.0015, 0.046, "Greenwich"));
    const std::string html = ReadFile(path);

    // One row per label and a dash row before every pass but the first,
    // after the two heading rows; the site table has three rows.
    int passes = 0;
    // Far below any real minute count, so the first label always opens a pass.
    long previous = -1000;
    for (const AzElLabel& label : labels.m_List)
    {
        wxDateTime time;
        time.ParseISOCombined(label.m_Time, ' ');
        long minute = static_cast<long>(time.GetTicks() / 60);
        // Labels at 10:00, 10:01 and 11:32 give two passes: the step of 1 continues the first, the
        // step of 91 starts another.
        if (minute - previous > 1)
            ++passes;
        previous = minute;
    }
    EXPECT_EQ(CountOf(html, "<tr>\n\n\t<td colspan=\"2\"><p class=\"mid\">\\d{4}-\\d\\d-\\d\\d "),
              static_cast<int>(labels.m_List.size()));
    EXPECT_EQ(CountOf(html, "<tr>\n\n\t<td colspan=\"2\"><p class=\"mid\">-\n"), passes - 1);
    // Matches every row, with or without attributes. For 30 labels in 3 passes the sum is 30 + 2 +
    // 2 + 3 + 1 = 38.
    EXPECT_EQ(CountOf(html, "<tr"),
              static_cast<int>(labels.m_List.size()) + passes - 1 + 2 + 3 + 1);
    EXPECT_NE(html.find("<title>iss.htm - ZOV SATELLITE POINTING ANGLES</title>"),
              std::string::npos);
    EXPECT_NE(html.find("<h3>Earth Station Location: Greenwich</h3>"), std::string::npos);
    EXPECT_NE(html.find("46 m<br/>"), std::string::npos);

    // The first page as the toolkit's HTML renderer lays it out.
    wxBitmap page(800, 1130);
    {
        // The inner block ends the DC's life, which releases the bitmap before ConvertToImage
        // reads it.
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxHtmlDCRenderer renderer;
        // The DC comes first because the renderer measures text with it, then the size, which the
        // layout of the text depends on.
        renderer.SetDC(&dc);
        renderer.SetSize(800, 1130);
        renderer.SetHtmlText(wxString::FromUTF8(html.c_str()), dir.Path() + "/");
        renderer.Render(0, 0, 0);
    }
    // Removes the picture of an earlier run, so that a stale one is not taken for this run's.
    wxRemoveFile(OutputDir() + "/PointingList-ISS-html-p1.png");
    SavePicture(page.ConvertToImage(), "PointingList-ISS-html-p1");
    wxCopyFile(path, OutputDir() + "/PointingList-ISS.htm");
}

} // namespace
