// The main window as a user meets it on common screens: started from its
// preferences (an earth station with a long name; the window's size, or
// maximised on the largest screen), an ISS element set and a labelled horizon
// profile loaded through the File menu, horizon and time labels on, each
// view chosen with its radio button. Pictures of the whole window and of the
// chart alone go to build/test-output for a person to look at; the window
// must fit the screen, the chart must take the room beside the controls and
// its texts must neither overlap nor leave the panel.
#include "Common/TLETrackSetDlg.h"
#include "Pelorin/ChartLayout.h"
#include "Pelorin/MainFrame.h"
#include "tests/gui/ChartTextChecks.h"
#include "tests/gui/DialogAnswers.h"
#include "tests/support/StationScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

// The few toolkit calls the pictures need, looked up at run time: the
// program itself never calls the toolkit directly, so its headers are not
// among the build's.
struct Toolkit
{
    using Draw = void (*)(void* widget, void* cairo);
    using Translate = int (*)(void* from, void* to, int x, int y, int* toX, int* toY);
    using Extent = int (*)(void* widget);
    using Settings = void* (*)();
    using Property = void (*)(void* object, const char* name, ...);
    Draw draw = reinterpret_cast<Draw>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    Translate translate =
        reinterpret_cast<Translate>(dlsym(RTLD_DEFAULT, "gtk_widget_translate_coordinates"));
    Extent width = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    Extent height =
        reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
    Settings settings = reinterpret_cast<Settings>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    Property get = reinterpret_cast<Property>(dlsym(RTLD_DEFAULT, "g_object_get"));
    Property set = reinterpret_cast<Property>(dlsym(RTLD_DEFAULT, "g_object_set"));
    bool Ok() const { return draw && translate && width && height && settings && get && set; }
};

const Toolkit& Gtk()
{
    static const Toolkit toolkit;
    return toolkit;
}

// The window with its menus, controls, chart and status bar as the toolkit
// paints them, drawn into a bitmap of its own: a copy read back from the X
// server can still hold an earlier state of the window.
wxImage PaintWindow(wxWindow& window)
{
    void* widget = window.GetHandle();
    const int width = Gtk().width(widget);
    const int height = Gtk().height(widget);
    if (width < 1 || height < 1)
        return wxImage();
    wxBitmap picture(width, height, 24);
    {
        wxMemoryDC memory(picture);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        Gtk().draw(widget, memory.GetHandle());
    }
    return picture.ConvertToImage();
}

// Where the chart panel's drawing starts in the window's picture.
wxPoint ChartOrigin(MainFrame& f)
{
    int x = 0;
    int y = 0;
    Gtk().translate(f.m_PlotPanel->GetHandle(), f.GetHandle(), 0, 0, &x, &y);
    // The sunken border lies inside the panel's widget, round its drawing.
    const wxSize border = (f.m_PlotPanel->GetSize() - f.m_PlotPanel->GetClientSize()) / 2;
    return wxPoint(x, y) + wxPoint(border.GetWidth(), border.GetHeight());
}

// The share of the chart's pixels (every third one each way) that the
// window's picture shows unchanged at the chart's place.
double ShareShown(const wxImage& window, const wxImage& chart, const wxPoint& at)
{
    int same = 0;
    int all = 0;
    for (int y = 0; y < chart.GetHeight(); y += 3)
        for (int x = 0; x < chart.GetWidth(); x += 3)
        {
            ++all;
            const int wx = at.x + x;
            const int wy = at.y + y;
            if (wx < window.GetWidth() && wy < window.GetHeight() &&
                window.GetRed(wx, wy) == chart.GetRed(x, y) &&
                window.GetGreen(wx, wy) == chart.GetGreen(x, y) &&
                window.GetBlue(wx, wy) == chart.GetBlue(x, y))
                ++same;
        }
    return all > 0 ? double(same) / all : 0;
}

// Answers the dialogs the loads open: each file dialog with the next path,
// the track settings with OK (the element set's epoch, 24 hours, a label a
// minute); with replaceOrbit, the question whether to replace the orbit
// loaded before with Yes. Any other dialog is a failure.
class LoadAnswers : public wxModalDialogHook
{
public:
    explicit LoadAnswers(std::vector<wxString> paths, bool replaceOrbit = false)
        : m_paths(std::move(paths)), m_replaceOrbit(replaceOrbit)
    {
        Register();
    }
    ~LoadAnswers() override { Unregister(); }
    bool AllUsed() const { return m_paths.empty(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        {
            if (m_paths.empty())
            {
                ADD_FAILURE() << "one file dialog too many: " << files->GetMessage();
                return wxID_CANCEL;
            }
            WaitForProposedName(*files);
            AnswerChooser(*files, m_paths.front());
            m_paths.erase(m_paths.begin());
            return wxID_OK;
        }
        if (dynamic_cast<TLETrackSetDlg*>(dialog))
            return wxID_OK;
        if (auto* question = dynamic_cast<wxMessageDialog*>(dialog);
            question && m_replaceOrbit && question->GetMessage().Contains("existing Orbit data"))
            return wxID_YES;
        ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<wxString> m_paths;
    bool m_replaceOrbit;
};

// A profile as a survey gives it: a tree line and buildings with names,
// a gap where nothing was measured.
const char* const HorizonProfile = "; Goonhilly, west antenna, surveyed 2024\n"
                                   "-180 4.5 Hangar\n"
                                   "-150 6\n"
                                   "-120 3.5 Wood\n"
                                   "-90 8 Mast\n"
                                   "-60 5\n"
                                   "-30 2.5\n"
                                   "0 3 Farm\n"
                                   "30 4\n"
                                   "60 9.5 Control building\n"
                                   "75 7\n"
                                   "\n"
                                   "110 2\n"
                                   "140 5.5 Ridge\n"
                                   "180 4.5\n";

struct Screen
{
    int width, height;
    bool maximised;
};

void PrintTo(const Screen& s, std::ostream* out)
{
    *out << s.width << "x" << s.height << (s.maximised ? " maximised" : "");
}

void Click(wxWindow* control, wxEventType type)
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(1);
    control->ProcessWindowEvent(event);
    Waits::Queued();
}

class WindowScreenshotsTest : public ::testing::TestWithParam<Screen>
{
protected:
    // A box just ticked fades in over a fifth of a second: the pictures show
    // every control in its end state at once.
    static void SetUpTestSuite()
    {
        if (!Gtk().Ok())
            return;
        Gtk().get(Gtk().settings(), "gtk-enable-animations", &s_animations, nullptr);
        Gtk().set(Gtk().settings(), "gtk-enable-animations", 0, nullptr);
    }
    static void TearDownTestSuite()
    {
        if (Gtk().Ok())
            Gtk().set(Gtk().settings(), "gtk-enable-animations", s_animations, nullptr);
    }
    static inline int s_animations = 1;

    void SetUp() override
    {
        m_cwd = wxGetCwd();
        const Screen& s = GetParam();
        WriteFile(m_files.File("goonhilly-horizon.txt"), HorizonProfile);
        ASSERT_TRUE(wxMkdir(m_config.Path() + "/Pelorin"));
        WriteFile(m_config.File("Pelorin/Pelorin.ini"),
                  "[INIT]\nLAST_X=" + std::to_string(s.width) + "\nLAST_Y=" +
                      std::to_string(s.height) + "\nMAX=" + (s.maximised ? "1" : "0") +
                      "\nSAT_PATH=" + m_files.Path().utf8_string() + "\nLAST_PATH=" +
                      m_files.Path().utf8_string() +
                      "\n[DEFAULT]\nLAT=50.048\nLON=-5.182\nALTM=100\n"
                      "NAME=Goonhilly Satellite Earth Station GHY\n");
    }
    void TearDown() override
    {
        if (f)
            f->Destroy();
        Waits::Gone(f);
        // The file dialogs moved into the folder that is going now.
        wxSetWorkingDirectory(m_cwd);
    }

    // Opens the window on this screen and loads the element set and the
    // profile through the File menu, with horizon labels ticked; whether
    // the pass, its time labels, the profile and its labels are there.
    bool OpenStation(const wxString& elements);
    bool DisplayTooSmall() const;
    void ChooseView(wxRadioButton* radio);
    // The window's and the chart's pictures, named for the screen and what.
    void SaveChart(const wxString& what);

    wxString m_name;
    wxSize m_screen;
    TempDir m_files;
    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    wxString m_cwd;
    MainFrame* f = nullptr;
};

bool WindowScreenshotsTest::OpenStation(const wxString& elements)
{
    const Screen& s = GetParam();
    m_name = wxString::Format("window-%dx%d", s.width, s.height);
    f = new MainFrame;
    // The window fits a 1024 x 768 screen (its minimum was 1141 pixels wide).
    EXPECT_LE(f->GetMinSize().GetWidth(), 1024);
    EXPECT_LE(f->GetMinSize().GetHeight(), 768);
    f->Show();
    Waits::Shown(*f);
    // The screen the window must fit: a window manager maximises it to the
    // display's client area.
    m_screen = wxSize(s.width, s.height);
    if (s.maximised && f->IsMaximized())
        m_screen = wxDisplay(0u).GetClientArea().GetSize();
    else if (s.maximised)
    {
        // Without a window manager (as under a bare Xvfb) nothing maximises
        // the window: it takes the display's client area (no larger than the
        // screen pictured), as it would maximised.
        std::cout << "[ NOTE     ] " << m_name
                  << ": no window manager maximised the window; sized to the display's "
                     "client area\n";
        f->SetSize(wxDisplay(0u).GetClientArea().Intersect(wxRect(m_screen)));
        Waits::Settled(*f);
    }

    LoadAnswers answers({elements, m_files.File("goonhilly-horizon.txt")});
    for (int command : {ID_LOAD_TLE, ID_LOAD_HORIZON})
    {
        wxCommandEvent load(wxEVT_MENU, command);
        f->ProcessWindowEvent(load);
        Waits::Queued();
    }
    EXPECT_TRUE(answers.AllUsed());
    if (!f->m_TrackPresent || f->m_Labels.m_List.empty() || f->m_Horizon.count == 0)
        return false;
    f->m_ShowHorizonLabelsCheck->SetValue(true);
    Click(f->m_ShowHorizonLabelsCheck, wxEVT_CHECKBOX);
    return f->m_ShowHorizonLabels && f->m_ShowTimeLabels;
}

bool WindowScreenshotsTest::DisplayTooSmall() const
{
    const Screen& s = GetParam();
    const wxRect display = wxDisplay(0u).GetGeometry();
    return s.width > display.GetWidth() || s.height > display.GetHeight();
}

void WindowScreenshotsTest::ChooseView(wxRadioButton* radio)
{
    radio->SetValue(true);
    Click(radio, wxEVT_RADIOBUTTON);
    Waits::Drawn(*f);
}

void WindowScreenshotsTest::SaveChart(const wxString& what)
{
    const wxBitmap& b = *f->m_PlotPanel->bitmap;
    const wxString base = m_name + "-" + what;
    SavePicture(PaintWindow(*f), base);
    SavePicture(b.GetSubBitmap(wxRect(b.GetSize())).ConvertToImage(), base + "-chart");
}

TEST_P(WindowScreenshotsTest, BothChartsReadRightInTheWindowOnThisScreen)
{
    ASSERT_TRUE(Gtk().Ok()) << "the toolkit's drawing calls were not found";
    const Screen& s = GetParam();
    if (DisplayTooSmall())
        GTEST_SKIP() << "the display is smaller than " << s.width << "x" << s.height;
    ASSERT_TRUE(OpenStation(DataDir() + "/tlecmd/one.tle"))
        << "no ISS pass, time labels, horizon profile or horizon labels";
    const wxString& name = m_name;
    const wxSize& screen = m_screen;

    // The window fits the screen; the chart takes the room beside the
    // control panel and below the menus, down to the status bar.
    const wxSize frame = f->GetSize();
    EXPECT_LE(frame.GetWidth(), screen.GetWidth());
    EXPECT_LE(frame.GetHeight(), screen.GetHeight());
    if (!s.maximised)
    {
        EXPECT_EQ(frame, wxSize(s.width, s.height));
    }
    const wxRect chart = f->m_PlotPanel->GetRect();
    const wxRect controls = f->m_ControlPanel->GetRect();
    const wxSize client = f->GetClientSize();
    EXPECT_GE(chart.GetLeft(), controls.GetRight());
    EXPECT_EQ(chart.GetRight(), client.GetWidth() - 1);
    EXPECT_GE(chart.GetWidth(), f->m_PlotPanel->GetMinSize().GetWidth());
    EXPECT_GE(chart.GetHeight(), client.GetHeight() - 4);
    EXPECT_GE(chart.GetHeight(), 324);

    const struct
    {
        const char* name;
        wxRadioButton* radio;
        bool zenith;
    } views[] = {{"horizon", f->m_HorizonPlotRadio, false},
                 {"sky-azel", f->m_ZenithAzElRadio, true},
                 {"sky-x-over-y", f->m_ZenithXOverYRadio, true},
                 {"sky-y-over-x", f->m_ZenithYOverXRadio, true}};
    // The sanitizer build pictures the horizon chart and the Az-El chart.
    const int viewCount = ChartTextChecks::SanitizedBuild ? 2 : 4;
    wxImage previous;
    for (int v = 0; v < viewCount; ++v)
    {
        SCOPED_TRACE(views[v].name);
        views[v].radio->SetValue(true);
        Click(views[v].radio, wxEVT_RADIOBUTTON);
        ASSERT_EQ(f->m_ZenithView, views[v].zenith);
        Waits::Drawn(*f);

        const wxBitmap& b = *f->m_PlotPanel->bitmap;
        EXPECT_EQ(b.GetSize(), f->m_PlotPanel->GetClientSize()) << "the chart is not the panel's";
        const wxImage drawn = b.GetSubBitmap(wxRect(b.GetSize())).ConvertToImage();
        const wxImage window = PaintWindow(*f);
        ASSERT_TRUE(window.IsOk());
        EXPECT_GE(window.GetWidth(), frame.GetWidth() - 2);
        const wxString base = name + "-" + views[v].name;
        SavePicture(window, base);
        SavePicture(drawn, base + "-chart");
        // The window's picture shows this view's chart, not the one before
        // (the two X/Y views share most of their pixels).
        EXPECT_GE(ShareShown(window, drawn, ChartOrigin(*f)), 0.99);
        if (previous.IsOk())
        {
            EXPECT_LT(ShareShown(window, previous, ChartOrigin(*f)), 0.99);
        }
        previous = drawn;

        for (const std::string& fault :
             ChartTextChecks::Faults(*f, (name + " " + views[v].name).utf8_string()))
            ADD_FAILURE() << fault;
        // The compass words and the numbers keep apart too: at 1024 x 768
        // the full-sky chart's ring numbers ran together ("50|60|70") and
        // "East" touched the panel's edge.
        for (const std::string& fault :
             ChartTextChecks::ScaleFaults(*f, (name + " " + views[v].name).utf8_string()))
            ADD_FAILURE() << fault;
    }
}

// The texts drawn on the chart with this text, left to right.
std::vector<PlotPanel::DrawnText> DrawnByLeft(const PlotPanel& p,
                                              const std::function<bool(const wxString&)>& which)
{
    std::vector<PlotPanel::DrawnText> found;
    for (const PlotPanel::DrawnText& t : p.drawnTexts)
        if (which(t.text))
            found.push_back(t);
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.box.x < b.box.x; });
    return found;
}

TEST_P(WindowScreenshotsTest, CompassWordsStandAtEveryAzimuthOfTheScale)
{
    // Before: on 0..360 "WEST" and the right-hand "NORTH" were missing, the
    // left "NORTH" stood over the "90" of the elevation axis, and "TN" and
    // "MN" were clipped to "N" and "M" at the ends of the plot.
    ASSERT_TRUE(Gtk().Ok()) << "the toolkit's drawing calls were not found";
    if (DisplayTooSmall())
        GTEST_SKIP() << "the display is smaller than the screen";
    ASSERT_TRUE(OpenStation(DataDir() + "/tlecmd/one.tle"));
    ChooseView(f->m_HorizonPlotRadio);
    ASSERT_FALSE(f->m_ZenithView);
    // At Goonhilly the magnetic declination is about -1 degree: on 0..360
    // "MN" stands at the right end of the plot, "TN" at the left.
    const struct
    {
        double left, right;
        std::vector<std::pair<const char*, double>> words;
    } scales[] = {
        {-180, 180, {{"SOUTH", -180}, {"WEST", -90}, {"NORTH", 0}, {"EAST", 90}, {"SOUTH", 180}}},
        {0, 360, {{"NORTH", 0}, {"EAST", 90}, {"SOUTH", 180}, {"WEST", 270}, {"NORTH", 360}}},
        {-90, 270, {{"WEST", -90}, {"NORTH", 0}, {"EAST", 90}, {"SOUTH", 180}, {"WEST", 270}}},
        {90, 450, {{"EAST", 90}, {"SOUTH", 180}, {"WEST", 270}, {"NORTH", 360}, {"EAST", 450}}},
        {30, 120, {{"EAST", 90}}},
    };
    PlotPanel& p = *f->m_PlotPanel;
    const int laidOut = static_cast<int>(
        DrawnByLeft(p, [&](const wxString& t) { return ChartTextChecks::LaidOutText(*f, t); })
            .size());
    for (const auto& scale : scales)
    {
        const std::string where = m_name.utf8_string() + " azimuth " +
                                  std::to_string(int(scale.left)) + ".." +
                                  std::to_string(int(scale.right));
        SCOPED_TRACE(where);
        f->m_AzLeft = scale.left;
        f->m_AzRight = scale.right;
        f->RedrawPlot();
        Waits::Drawn(*f);
        ASSERT_EQ(f->m_AzLeft, scale.left);
        ASSERT_EQ(f->m_AzRight, scale.right);
        if (scale.left == 0 || scale.left == -90)
            SaveChart(wxString::Format("horizon-azimuth-%g-%g", scale.left, scale.right));

        // Every word at its azimuth, or moved inward from it at the ends by
        // no more than its own width (clear of the elevation numbers).
        const std::vector<PlotPanel::DrawnText> words =
            DrawnByLeft(p, ChartTextChecks::CompassWord);
        ASSERT_EQ(words.size(), scale.words.size());
        const int centre = (p.plotLeft + p.plotRight) / 2;
        for (std::size_t i = 0; i < words.size(); ++i)
        {
            EXPECT_EQ(words[i].text, scale.words[i].first) << i;
            const int at = p.WorldToPixelX(scale.words[i].second);
            const wxRect& box = words[i].box;
            const int middle = box.x + box.width / 2;
            const int moved = at <= centre ? middle - at : at - middle;
            EXPECT_GE(moved, -1) << words[i].text << " moved outward";
            EXPECT_LE(moved, box.width) << words[i].text;
            // Above the plot, standing on its top edge.
            EXPECT_NEAR(box.GetBottom(), p.WorldToPixelY(f->m_ElUpper), 1) << words[i].text;
        }

        // Each north mark's text whole inside the plot, beside its mark.
        wxString year;
        const double declination =
            ChartLayout::SiteDeclination(f->m_Latitude, f->m_Longitude, f->m_AltitudeKm, year);
        for (const auto& [text, azimuth] :
             {std::pair<const char*, double>{"TN", 0.0}, {"MN", declination}})
        {
            const wxString wanted = text;
            const std::vector<PlotPanel::DrawnText> marks =
                DrawnByLeft(p, [&](const wxString& t) { return t == wanted; });
            ASSERT_EQ(marks.size(), 1u) << text;
            const wxRect& box = marks[0].box;
            EXPECT_GE(box.GetLeft(), p.plotLeft) << text;
            EXPECT_LE(box.GetRight(), p.plotRight - 1) << text;
            double folded = azimuth;
            while (folded < scale.left)
                folded += 360;
            while (folded > scale.left + 360)
                folded -= 360;
            if (folded > scale.right)
                continue;
            const int mark = p.WorldToPixelX(folded);
            // "MN" may stand beside its mark, clear of "TN".
            EXPECT_LE(std::abs(box.x + box.width / 2 - mark), 2 * box.width) << text;
        }

        // Every text of the layout is there, as many as on the default scale.
        for (const std::string& fault : ChartTextChecks::Faults(*f, where, laidOut))
            ADD_FAILURE() << fault;
        for (const std::string& fault : ChartTextChecks::ScaleFaults(*f, where))
            ADD_FAILURE() << fault;
    }
}

// An element set whose name line is the name given.
void WriteElements(const wxString& path, const std::string& name)
{
    const TLEData iss = StationScene::IssTle();
    WriteFile(path, name + "\n" + iss.line1.utf8_string() + "\n" + iss.line2.utf8_string() + "\n");
}

TEST_P(WindowScreenshotsTest, ALongSatelliteNameIsCutAndNoOtherTextChanges)
{
    // Before: a name wider than the information block shrank the block to
    // unreadable text and put "Satellite Azimuth (°TN)" in the corner in
    // tiny type. A name takes the room of its first 24 characters and "..."
    // at most: the texts stand as for a name of 25 with the same start.
    ASSERT_TRUE(Gtk().Ok()) << "the toolkit's drawing calls were not found";
    if (DisplayTooSmall())
        GTEST_SKIP() << "the display is smaller than the screen";
    std::string longName = "INTERNATIONAL SPACE STATION ZARYA MODULE";
    while (longName.size() < 300)
        longName += " AND ONE MORE MODULE";
    longName.resize(300);
    const std::string shortName = longName.substr(0, 25);
    WriteElements(m_files.File("short.tle"), shortName);
    ASSERT_TRUE(OpenStation(m_files.File("short.tle")));

    const std::string hugeName = shortName + std::string(20 * 1024 * 1024 - shortName.size(), 'N');
    const struct
    {
        const char* name;
        wxRadioButton* radio;
        bool zenith;
    } views[] = {{"horizon", f->m_HorizonPlotRadio, false},
                 {"sky-azel", f->m_ZenithAzElRadio, true}};
    auto isSatellite = [](const wxString& t) { return t.StartsWith("Satellite: "); };
    std::vector<std::vector<PlotPanel::DrawnText>> before;
    for (const auto& view : views)
    {
        ChooseView(view.radio);
        before.push_back(DrawnByLeft(*f->m_PlotPanel, [&](const wxString& t)
                                     { return ChartTextChecks::LaidOutText(*f, t); }));
    }

    for (const auto& [file, name] :
         {std::pair<const char*, const std::string*>{"long.tle", &longName},
          {"huge.tle", &hugeName}})
    {
        WriteElements(m_files.File(file), *name);
        {
            LoadAnswers answers({m_files.File(file)}, true);
            wxCommandEvent load(wxEVT_MENU, ID_LOAD_TLE);
            f->ProcessWindowEvent(load);
            Waits::Queued();
            EXPECT_TRUE(answers.AllUsed());
        }
        ASSERT_TRUE(f->m_TrackPresent);
        ASSERT_EQ(f->m_TLE.name.length(), name->size());
        for (std::size_t v = 0; v < 2; ++v)
        {
            const std::string where = m_name.utf8_string() + " " + views[v].name + " " + file;
            SCOPED_TRACE(where);
            ChooseView(views[v].radio);
            ASSERT_EQ(f->m_ZenithView, views[v].zenith);
            if (name == &longName)
                SaveChart(wxString("long-name-") + views[v].name);
            const PlotPanel& p = *f->m_PlotPanel;
            // The name cut with "...", its start kept.
            const std::vector<PlotPanel::DrawnText> lines = DrawnByLeft(p, isSatellite);
            ASSERT_EQ(lines.size(), 1u);
            const wxString& line = lines[0].text;
            EXPECT_TRUE(line.EndsWith("...")) << line;
            EXPECT_TRUE(line.StartsWith("Satellite: " + name->substr(0, 5))) << line;
            EXPECT_LE(line.length(), 220u);
            // Every other text of the layout where and as large as it was
            // with the short name; the azimuth title as large (the block's
            // lines may move it aside, as they did the short name).
            const std::vector<PlotPanel::DrawnText> after = DrawnByLeft(
                p, [&](const wxString& t) { return ChartTextChecks::LaidOutText(*f, t); });
            ASSERT_EQ(after.size(), before[v].size());
            for (const PlotPanel::DrawnText& t : after)
            {
                if (isSatellite(t.text))
                    continue;
                const auto was = std::find_if(before[v].begin(), before[v].end(),
                                              [&](const auto& b) { return b.text == t.text; });
                ASSERT_NE(was, before[v].end()) << t.text;
                if (t.text.StartsWith("Satellite Azimuth"))
                    EXPECT_EQ(t.box.GetSize(), was->box.GetSize());
                else
                    EXPECT_EQ(t.box, was->box) << t.text;
            }
            // The satellite line as high as the line beside it.
            const auto times =
                std::find_if(after.begin(), after.end(),
                             [](const auto& t) { return t.text.StartsWith("Time (UTC):"); });
            ASSERT_NE(times, after.end());
            EXPECT_EQ(times->box.height, lines[0].box.height);
            for (const std::string& fault :
                 ChartTextChecks::Faults(*f, where, static_cast<int>(before[v].size())))
                ADD_FAILURE() << fault;
        }
    }
}

TEST_P(WindowScreenshotsTest, ALongSiteNameIsCutAndNoOtherTextMoves)
{
    // Before: a site name of thousands of characters drew the header's
    // latitude/longitude line over itself, a black bar across the chart.
    ASSERT_TRUE(Gtk().Ok()) << "the toolkit's drawing calls were not found";
    if (DisplayTooSmall())
        GTEST_SKIP() << "the display is smaller than the screen";
    WriteElements(m_files.File("iss.tle"), "ISS (ZARYA)");
    ASSERT_TRUE(OpenStation(m_files.File("iss.tle")));
    const struct
    {
        const char* name;
        wxRadioButton* radio;
        const char* lineStart; // of the header line that ends with the name
    } views[] = {{"horizon", f->m_HorizonPlotRadio, "Latitude:"},
                 {"sky-azel", f->m_ZenithAzElRadio, "Site Name: "}};
    auto laidOut = [&](const wxString& t) { return ChartTextChecks::LaidOutText(*f, t); };
    std::vector<std::vector<PlotPanel::DrawnText>> before;
    for (const auto& view : views)
    {
        ChooseView(view.radio);
        before.push_back(DrawnByLeft(*f->m_PlotPanel, laidOut));
    }

    wxString name = "Goonhilly Satellite Earth Station GHY";
    while (name.length() < 5000)
        name += " and the aerials beyond the ridge";
    name.Truncate(5000);
    f->m_SiteName = name;
    for (std::size_t v = 0; v < 2; ++v)
    {
        SCOPED_TRACE(m_name.utf8_string() + " " + views[v].name);
        ChooseView(views[v].radio);
        SaveChart(wxString("long-site-name-") + views[v].name);
        const PlotPanel& p = *f->m_PlotPanel;
        auto isNamed = [&](const wxString& t) { return t.Contains("Site Name: "); };
        const std::vector<PlotPanel::DrawnText> lines = DrawnByLeft(p, isNamed);
        ASSERT_EQ(lines.size(), 1u);
        const PlotPanel::DrawnText& line = lines[0];
        EXPECT_TRUE(line.text.StartsWith(views[v].lineStart)) << line.text;
        EXPECT_TRUE(line.text.EndsWith("...")) << line.text;
        EXPECT_NE(line.text.Find("Site Name: Goon"), wxNOT_FOUND) << line.text;
        EXPECT_LE(line.text.length(), 400u);
        EXPECT_GE(line.box.GetLeft(), 0);
        EXPECT_LE(line.box.GetRight(), p.bitmapRight);
        // Nothing else drawn under it: not the full-sky disc's texts either.
        for (const PlotPanel::DrawnText& t : p.drawnTexts)
        {
            if (!isNamed(t.text))
            {
                EXPECT_FALSE(t.box.Intersects(line.box)) << "over \"" << t.text << "\"";
            }
        }
        // Every other text where and as large as it was with the short name;
        // the named line as high as it was.
        const std::vector<PlotPanel::DrawnText> after = DrawnByLeft(p, laidOut);
        ASSERT_EQ(after.size(), before[v].size());
        for (const PlotPanel::DrawnText& t : after)
        {
            const bool same = isNamed(t.text);
            const auto was = std::find_if(before[v].begin(), before[v].end(), [&](const auto& b)
                                          { return same ? isNamed(b.text) : b.text == t.text; });
            ASSERT_NE(was, before[v].end()) << t.text;
            if (same)
                EXPECT_EQ(t.box.height, was->box.height);
            else
                EXPECT_EQ(t.box, was->box) << t.text;
        }
        for (const std::string& fault : ChartTextChecks::Faults(
                 *f, m_name.utf8_string() + " " + views[v].name, static_cast<int>(after.size())))
            ADD_FAILURE() << fault;
    }
}

// The sanitizer build, about four times slower, pictures the smallest and
// the largest screen.
std::vector<Screen> Screens()
{
    if (ChartTextChecks::SanitizedBuild)
        return {{1024, 768, false}, {1920, 1080, true}};
    return {{1024, 768, false}, {1280, 960, false}, {1366, 768, false}, {1920, 1080, true}};
}

INSTANTIATE_TEST_SUITE_P(CommonScreens, WindowScreenshotsTest, ::testing::ValuesIn(Screens()),
                         [](const ::testing::TestParamInfo<Screen>& p)
                         {
                             return std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height) +
                                    (p.param.maximised ? "Maximised" : "");
                         });

} // namespace
