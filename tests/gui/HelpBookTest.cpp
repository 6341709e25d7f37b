// The help book built beside the executable: it holds only the book's files,
// every section number the program opens resolves to a page of its own,
// section -1 gives the contents, and every link of every page stays inside
// the book.
#include "Common/Platform.h"
#include "Pelorin/HelpController.h"
#include "tests/gui/OptionsDlgTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpwnd.h>
#include <wx/dcmemory.h>
#include <wx/html/htmprint.h>
#include <wx/html/htmlwin.h>
#include <wx/regex.h>
#include <wx/sstream.h>
#include <wx/sysopt.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>
#include <set>

using namespace TestSupport;

namespace
{

// The sections the program asks for: Help > View Help (1), Help > Licence
// (2), and the topics held while a dialog is open: world map (4), AMG entry
// (5), the five display-options pages (7 to 11), the altitude question (12),
// the city picker (13), the user-site picker (14), the satellite picker (15)
// and the track settings (16).
const int ProgramSections[] = {1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

wxString BookPath()
{
    return Platform::ProgramFolder() + "/Pelorin.htb";
}

// The help layer passes the book's path without extension.
wxString BookBaseName()
{
    return Platform::ProgramFolder() + "/Pelorin";
}

void AddArchiveHandler()
{
    if (!wxFileSystem::HasHandlerForPath("book.htb#zip:index.htm"))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
}

// The name part of a location such as "file:/x/Pelorin.htb#zip:main.htm".
wxString EntryName(const wxString& location)
{
    int at = location.Find("#zip:");
    wxString name = at == wxNOT_FOUND ? location : location.Mid(at + 5);
    return name.BeforeFirst('#');
}

// The entries of the book and their text, read straight from the zip.
std::map<wxString, wxString> ReadBook()
{
    std::map<wxString, wxString> entries;
    wxFFileInputStream file(BookPath());
    if (!file.IsOk())
        return entries;
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry)
    {
        wxStringOutputStream text(nullptr, wxConvUTF8);
        zip.Read(text);
        entries[entry->GetName(wxPATH_UNIX)] = text.GetString();
    }
    return entries;
}

std::vector<wxString> Matches(const wxString& text, const wxString& pattern)
{
    std::vector<wxString> found;
    wxRegEx re(pattern, wxRE_ADVANCED | wxRE_ICASE);
    if (!re.IsValid())
        return found;
    wxString rest = text;
    size_t start = 0, length = 0;
    while (re.Matches(rest))
    {
        found.push_back(re.GetMatch(rest, 1));
        re.GetMatch(&start, &length, 0);
        rest = rest.Mid(start + length);
    }
    return found;
}

class HelpBook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddArchiveHandler();
        m_entries = ReadBook();
        ASSERT_FALSE(m_entries.empty()) << "no help book at " << BookPath();
        for (const auto& e : m_entries)
            if (e.first.EndsWith(".htm"))
                m_anchors[e.first] = Anchors(e.second);
    }

    static std::set<wxString> Anchors(const wxString& page)
    {
        std::set<wxString> names;
        for (const wxString& n : Matches(page, "<a[^>]*\\sname=\"([^\"]*)\""))
            names.insert(n);
        return names;
    }

    // Empty when the reference resolves inside the book, else why not.
    wxString Unresolved(const wxString& from, const wxString& ref) const
    {
        wxString page = ref.BeforeFirst('#');
        wxString anchor = ref.Contains("#") ? ref.AfterFirst('#') : wxString();
        if (page.empty())
            page = from;
        if (page.Contains(":") || page.StartsWith("/"))
            return "leaves the book";
        auto target = m_anchors.find(page);
        if (target == m_anchors.end())
            return m_entries.count(page) ? wxString() : "no such file in the book";
        if (!anchor.empty() && !target->second.count(anchor))
            return "no such anchor";
        return wxString();
    }

    std::map<wxString, wxString> m_entries;
    std::map<wxString, std::set<wxString>> m_anchors;
};

TEST_F(HelpBook, HoldsTheBooksFilesOnly)
{
    int projects = 0;
    for (const auto& e : m_entries)
    {
        SCOPED_TRACE(e.first.ToStdString());
        const wxString& name = e.first;
        EXPECT_FALSE(name.Contains("/")) << "the book's files lie at its top level";
        EXPECT_TRUE(name.EndsWith(".htm") || name.EndsWith(".hhp") || name.EndsWith(".hhc") ||
                    name.EndsWith(".hhk") || name.EndsWith(".png"));
        if (name.EndsWith(".hhp"))
            ++projects;
    }
    EXPECT_EQ(projects, 1);
    EXPECT_EQ(m_entries.count("CMakeLists.txt"), 0u);
}

TEST_F(HelpBook, EveryProgramSectionResolvesToAPageOfItsOwn)
{
    wxHtmlHelpData data;
    ASSERT_TRUE(data.AddBook(BookPath()));
    std::set<wxString> pages;
    for (int section : ProgramSections)
    {
        SCOPED_TRACE(section);
        wxString location = data.FindPageById(section);
        ASSERT_FALSE(location.empty());
        wxString page = EntryName(location);
        EXPECT_TRUE(m_anchors.count(page)) << page;
        pages.insert(page);
    }
    EXPECT_EQ(pages.size(), std::size(ProgramSections));
    // Neither the contents nor a page of another topic stands in for one.
    EXPECT_EQ(pages.count("index.htm"), 0u);
}

TEST_F(HelpBook, SectionMinusOneAndTheStartPageAreTheContents)
{
    wxHtmlHelpData data;
    ASSERT_TRUE(data.AddBook(BookPath()));
    EXPECT_EQ(EntryName(data.FindPageById(-1)).ToStdString(), "index.htm");
    ASSERT_EQ(data.GetBookRecArray().size(), 1u);
    EXPECT_EQ(data.GetBookRecArray()[0].GetStart().ToStdString(), "index.htm");
    EXPECT_EQ(data.GetBookRecArray()[0].GetTitle().ToStdString(), "Pelorin Help");
    // The contents page names every other page of the book.
    std::set<wxString> linked;
    for (const wxString& ref : Matches(m_entries["index.htm"], "href=\"([^\"#]*)"))
        linked.insert(ref);
    for (const auto& page : m_anchors)
        EXPECT_TRUE(page.first == "index.htm" || linked.count(page.first))
            << page.first << " is not on the contents page";
}

TEST_F(HelpBook, EveryLinkOfEveryPageResolvesInsideTheBook)
{
    for (const auto& e : m_entries)
    {
        if (e.first.EndsWith(".png") || e.first.EndsWith(".hhp"))
            continue;
        SCOPED_TRACE(e.first.ToStdString());
        std::vector<wxString> refs = Matches(e.second, "\\shref=\"([^\"]*)\"");
        for (const wxString& r : Matches(e.second, "\\ssrc=\"([^\"]*)\""))
            refs.push_back(r);
        // Contents and index entries are links too.
        for (const wxString& r : Matches(e.second, "name=\"Local\"\\s+value=\"([^\"]*)\""))
            refs.push_back(r);
        if (e.first.EndsWith(".htm"))
        {
            EXPECT_FALSE(refs.empty()) << "a page without a way on";
        }
        for (const wxString& ref : refs)
            EXPECT_EQ(Unresolved(e.first, ref).ToStdString(), "") << ref;
    }
}

TEST_F(HelpBook, EveryPageIsInTheContentsAndRendersWithoutComplaint)
{
    wxHtmlHelpData data;
    ASSERT_TRUE(data.AddBook(BookPath()));
    std::set<wxString> inContents;
    const wxHtmlHelpDataItems& contents = data.GetContentsArray();
    for (size_t i = 0; i < contents.size(); ++i)
        inContents.insert(EntryName(contents[i].GetFullPath()));

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "help pages");
    wxHtmlWindow* html = new wxHtmlWindow(frame);
    for (const auto& page : m_anchors)
    {
        SCOPED_TRACE(page.first.ToStdString());
        EXPECT_TRUE(inContents.count(page.first));
        LogCapture log;
        ASSERT_TRUE(html->LoadPage(BookPath() + "#zip:" + page.first));
        EXPECT_FALSE(html->GetOpenedPageTitle().empty());
        EXPECT_EQ(log.Count(wxLOG_Error) + log.Count(wxLOG_Warning), 0) << log.Dump();
        // Small pages, no scripts: what the viewer renders and nothing more.
        EXPECT_LT(page.first.length() + m_entries[page.first].length(), 16000u);
        EXPECT_FALSE(m_entries[page.first].Lower().Contains("<script"));
    }
    frame->Destroy();
    Waits::Gone(frame);
}

// A few pages drawn into build/test-output for a person to look at.
TEST_F(HelpBook, SamplePagesAreDrawnForALook)
{
    for (const char* page : {"index.htm", "horizonfile.htm", "pointinglist.htm"})
    {
        SCOPED_TRACE(page);
        wxBitmap bitmap(760, 1100);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            wxHtmlDCRenderer renderer;
            renderer.SetDC(&dc);
            renderer.SetSize(bitmap.GetWidth() - 20, bitmap.GetHeight() - 20);
            renderer.SetHtmlText(m_entries[page], BookPath() + "#zip:", true);
            renderer.Render(10, 10);
        }
        SavePicture(bitmap.ConvertToImage(), "help-" + wxString(page).BeforeLast('.'));
    }
}

// The viewer itself, opened as the help layer opens it and closed again.
TEST_F(HelpBook, TheViewerOpensTheSectionsAndTheContents)
{
    LogCapture log;
    wxHtmlHelpController help(wxHF_DEFAULT_STYLE);
    ASSERT_TRUE(help.Initialize(BookBaseName()));

    ASSERT_TRUE(help.DisplayContents());
    wxHtmlHelpWindow* window = help.GetHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(EntryName(window->GetHtmlWindow()->GetOpenedPage()).ToStdString(), "index.htm");

    const struct
    {
        int section;
        const char* page;
    } cases[] = {{1, "main.htm"},           {2, "licence.htm"},  {9, "options_fonts.htm"},
                 {16, "tracksettings.htm"}, {-1, "index.htm"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.section);
        ASSERT_TRUE(help.DisplaySection(c.section));
        EXPECT_EQ(EntryName(window->GetHtmlWindow()->GetOpenedPage()).ToStdString(), c.page);
    }
    // No section of the book answers a topic the program does not have.
    EXPECT_FALSE(help.DisplaySection(17));

    wxWindow* viewer = wxGetTopLevelParent(window);
    EXPECT_TRUE(help.Quit());
    Waits::Gone(viewer);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
}

// The page's heading as the viewer shows it: the first <h2>, entities read.
wxString Heading(const wxString& page)
{
    std::vector<wxString> found = Matches(page, "<h2[^>]*>([^<]*)</h2>");
    if (found.empty())
        return wxString();
    wxString heading = found.front();
    heading.Replace("&lt;", "<");
    heading.Replace("&gt;", ">");
    heading.Replace("&quot;", "\"");
    heading.Replace("&amp;", "&");
    return heading;
}

// Every page shown by the help layer is rendered, not shown as its source:
// the system's MIME database (shared-mime-info) calls ".htm"
// application/xhtml+xml, which the viewer would show as plain text.
TEST_F(HelpBook, EveryPageShownByTheHelpLayerIsRenderedNotItsSource)
{
    // The premise: asked the system's way, a page of the book is not
    // text/html here, so only the help layer's own typing can render it.
    const wxString option = "filesys.no-mimetypesmanager";
    const wxString before = wxSystemOptions::GetOption(option);
    wxSystemOptions::SetOption(option, 0);
    {
        wxFileSystem files;
        std::unique_ptr<wxFSFile> page(files.OpenFile(BookPath() + "#zip:main.htm"));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->GetMimeType(), "text/html")
            << "the system's MIME database types .htm as text/html: install shared-mime-info";
    }

    LogCapture log;
    HelpController help;
    help.Initialize(BookBaseName());
    auto shows = [&](const wxString& what)
    {
        wxHtmlHelpWindow* window = help.Window();
        ASSERT_NE(window, nullptr);
        const wxString page = EntryName(window->GetHtmlWindow()->GetOpenedPage());
        ASSERT_TRUE(m_entries.count(page)) << what << ": " << page;
        const wxString heading = Heading(m_entries[page]);
        ASSERT_FALSE(heading.empty()) << page;
        const wxString text = window->GetHtmlWindow()->ToText();
        EXPECT_TRUE(text.Contains(heading)) << what << " (" << page << "): " << heading;
        EXPECT_FALSE(text.Lower().Contains("<html"))
            << what << " (" << page << ") shows its source";
        EXPECT_FALSE(text.Lower().Contains("<head"))
            << what << " (" << page << ") shows its source";
    };
    for (int section : ProgramSections)
    {
        ASSERT_TRUE(help.DisplaySection(section)) << section;
        shows(wxString::Format("section %d", section));
    }
    ASSERT_TRUE(help.DisplaySection(-1));
    shows("the contents");
    // And every other page of the book, opened in the same viewer.
    for (const auto& page : m_anchors)
    {
        help.Window()->Display(page.first);
        shows(page.first);
    }

    // A page of the help for a person to look at.
    ASSERT_TRUE(help.DisplaySection(10));
    wxWindow* frame = wxGetTopLevelParent(help.Window());
    frame->SetSize(900, 700);
    Waits::Settled(*frame);
    OptionsTest::SavePicture(*frame, "help-viewer");

    EXPECT_TRUE(help.Quit());
    Waits::Gone(frame);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    wxSystemOptions::SetOption(option, before);
}

} // namespace
