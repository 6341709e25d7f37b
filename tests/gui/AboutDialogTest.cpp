// The About box and splash, and the two windows it is built from: the
// picture panel and the label that paints only its letters. What is on the
// screen is read back from the X server under xvfb.
#include "Common/AboutDialog.h"
#include "Common/ImagePanel.h"
#include "Common/Platform.h"
#include "Common/PlotPanel.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>

#include <functional>


namespace
{

// The client area of a shown window as the X server has it (a screen DC
// here keeps returning its first picture; the window's own DC does not).
wxImage Capture(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    wxBitmap shot(size.GetWidth(), size.GetHeight());
    {
        wxClientDC source(window);
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &source, 0, 0);
    }
    return shot.ConvertToImage();
}

bool Is(const wxImage& image, int x, int y, const wxColour& c, int tolerance = 8)
{
    return std::abs(image.GetRed(x, y) - c.Red()) <= tolerance &&
           std::abs(image.GetGreen(x, y) - c.Green()) <= tolerance &&
           std::abs(image.GetBlue(x, y) - c.Blue()) <= tolerance;
}

wxBitmap Solid(int width, int height, const wxColour& colour)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

// A shown frame holding one picture panel that fills it. Tests run side by
// side on one X server: each test puts its frame in a place of its own, away
// from where windows appear by default, since a covered window reads back
// what covers it.
struct PictureFrame
{
    explicit PictureFrame(const wxPoint& place)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "picture", place, wxSize(240, 160));
        panel = new wxImagePanel(frame);
        panel->SetBackgroundColour(wxColour(0, 0, 255));
        panel->Bind(wxEVT_PAINT, &wxImagePanel::OnPaint, panel);
    }
    ~PictureFrame()
    {
        frame->Hide(); // gone from the screen before the next capture
        frame->Destroy();
        Waits::Gone(frame);
    }
    // Shows the frame and reads back its panel, painted anew each time,
    // until the picture passes expected: a window the X server has just
    // mapped shows stale pixels until it has painted itself, and a window
    // may cover ours for a moment, which can only make a capture fail,
    // never pass.
    wxImage ShowAndCapture(const std::function<bool(const wxImage&)>& expected)
    {
        frame->Show();
        wxImage shot;
        Waits::Until(
            [&]
            {
                frame->Raise();
                panel->Refresh();
                if (!Waits::Drawn(*frame))
                    return true;
                shot = Capture(panel);
                return expected(shot);
            },
            "the panel to show what it was given");
        return shot;
    }
    wxFrame* frame;
    wxImagePanel* panel;
};

// Runs check once the dialog runs its modal loop.
void WhenModal(std::function<void()> check)
{
    wxTheApp->CallAfter(check);
}

// Runs check while the dialog is modal, after the given delay: for what a
// dialog must still do after a while, which only the clock can show.
void WhileModal(int delayMs, std::function<void()> check)
{
    auto* timer = new wxTimer();
    timer->Bind(wxEVT_TIMER, [timer, check](wxTimerEvent&) {
        check();
        timer->Stop();
        wxTheApp->CallAfter([timer]() { delete timer; });
    });
    timer->StartOnce(delayMs);
}

} // namespace

// Inside xvfb-run's default 640 x 480 screen, away from its top-left
// corner where windows appear by default.
const wxPoint kImagePanelPlace(400, 320);

TEST(ImagePanel, PaintsItsPictureAtNaturalSizeOrStretched)
{
    const wxColour green(0, 200, 0);
    const wxColour blue(0, 0, 255);
    {
        SCOPED_TRACE("natural size from the top-left corner");
        PictureFrame f(kImagePanelPlace);
        f.panel->bitmap = Solid(40, 30, green);
        auto natural = [&](const wxImage& shot) {
            return Is(shot, 5, 5, green) && Is(shot, 39, 29, green) && Is(shot, 45, 10, blue) &&
                   Is(shot, 10, 35, blue);
        };
        const wxImage shot = f.ShowAndCapture(natural);
        EXPECT_TRUE(Is(shot, 5, 5, green));
        EXPECT_TRUE(Is(shot, 39, 29, green));
        EXPECT_TRUE(Is(shot, 45, 10, blue)) << "the panel's background beyond it";
        EXPECT_TRUE(Is(shot, 10, 35, blue));
    }
    {
        SCOPED_TRACE("stretched to the panel");
        PictureFrame f(kImagePanelPlace);
        f.panel->bitmap = Solid(40, 30, green);
        f.panel->scaleToFit = true;
        auto stretched = [&](const wxImage& shot) {
            return Is(shot, shot.GetWidth() - 3, shot.GetHeight() - 3, green) &&
                   Is(shot, shot.GetWidth() / 2, shot.GetHeight() / 2, green);
        };
        const wxImage shot = f.ShowAndCapture(stretched);
        EXPECT_TRUE(stretched(shot));
    }
    {
        SCOPED_TRACE("a picture that failed to load");
        PictureFrame f(kImagePanelPlace);
        f.panel->bitmap = Platform::LoadBitmapByName("no such picture");
        ASSERT_FALSE(f.panel->bitmap.IsOk());
        auto background = [&](const wxImage& shot) {
            return Is(shot, 5, 5, blue) && Is(shot, shot.GetWidth() / 2, shot.GetHeight() / 2, blue);
        };
        const wxImage shot = f.ShowAndCapture(background);
        EXPECT_TRUE(background(shot));
    }
}

TEST(TransparentStaticText, LeavesThePictureVisibleRoundAndBetweenTheLetters)
{
    const wxColour red(230, 0, 0);
    PictureFrame f(wxPoint(400, 60));
    f.panel->bitmap = Solid(240, 160, red);
    auto* label = new TransparentStaticText(f.panel, wxID_ANY, "WWW MMM", wxPoint(20, 20),
                                            wxDefaultSize, wxTRANSPARENT_WINDOW);
    label->SetForegroundColour(wxColour(255, 255, 0));
    label->SetFont(wxFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS).Bold()));
    label->SetSize(label->GetBestSize());
    const wxRect box = label->GetRect();
    ASSERT_GT(box.width, 20);
    int picture = 0;
    int letters = 0;
    auto count = [&](const wxImage& shot) {
        picture = 0;
        letters = 0;
        for (int y = box.y; y < box.GetBottom(); ++y)
            for (int x = box.x; x < box.GetRight(); ++x)
            {
                picture += Is(shot, x, y, red) ? 1 : 0;
                letters += Is(shot, x, y, wxColour(255, 255, 0), 40) ? 1 : 0;
            }
        return letters > 20 && picture > box.width * box.height / 3;
    };
    f.ShowAndCapture(count);
    EXPECT_GT(letters, 20) << "the label is painted";
    EXPECT_GT(picture, box.width * box.height / 3) << "and nothing else";
}

TEST(TransparentStaticText, IsADynamicClassThatCanBeCompletedLater)
{
    wxObject* made = wxCreateDynamicObject("TransparentStaticText");
    ASSERT_NE(made, nullptr);
    auto* label = wxDynamicCast(made, TransparentStaticText);
    ASSERT_NE(label, nullptr);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "label");
    EXPECT_TRUE(label->Create(frame, wxID_ANY, "later"));
    EXPECT_EQ(label->GetName(), "staticText");
    EXPECT_EQ(label->GetLabel(), "later");
    frame->Destroy();
    Waits::Gone(frame);

    EXPECT_STREQ(wxCLASSINFO(wxImagePanel)->GetClassName(), wxT("wxImagePanel"));
    EXPECT_STREQ(wxCLASSINFO(PlotPanel)->GetClassName(), wxT("PlotPanel"));
}

TEST(AboutDialog, IsBuiltFromThePictureAndTheApplicationsTexts)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    {
        AboutDialog about(frame, "Pelorin", "Pelorin 1.0.0", "Copyright notice\nSecond line");
        EXPECT_EQ(about.GetTitle(), "About Pelorin...");
        EXPECT_EQ(about.GetName(), "dialog");
        EXPECT_FALSE(about.splash);
        ASSERT_NE(about.timer, nullptr);
        EXPECT_FALSE(about.timer->IsRunning());
        EXPECT_TRUE(about.buildText.StartsWith("  Build: "));
        EXPECT_TRUE(about.buildText.Contains("-unicode"));
#if defined(__linux__) && defined(__x86_64__)
        EXPECT_EQ(about.buildText, "  Build: Linux-unicode-x64");
#endif
        ASSERT_NE(about.imagePanel, nullptr);
        EXPECT_TRUE(about.imagePanel->bitmap.IsOk()) << "the picture aboutback";
        EXPECT_TRUE(about.imagePanel->scaleToFit);
        EXPECT_EQ(about.imagePanel->GetName(), "ImagePanel");
        EXPECT_EQ(about.versionLabel->GetLabel(), "Pelorin 1.0.0");
        EXPECT_EQ(about.versionLabel->GetForegroundColour(), wxColour(255, 255, 0));
        EXPECT_EQ(about.versionLabel->GetFont().GetPointSize(), 10);
        EXPECT_EQ(about.versionLabel->GetFont().GetNumericWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(about.buildLabel->GetLabel(), about.buildText);
        EXPECT_EQ(about.buildLabel->GetForegroundColour(), wxColour(200, 200, 0));
        EXPECT_EQ(about.buildLabel->GetFont().GetPointSize(), 6);
        EXPECT_EQ(about.noticeLabel->GetForegroundColour(), wxColour(0, 128, 255));
        EXPECT_EQ(about.noticeLabel->GetFont().GetPointSize(), 8);
        EXPECT_EQ(about.okButton->GetId(), wxID_OK);
        EXPECT_EQ(about.okButton->GetParent(), about.imagePanel);
        ASSERT_EQ(about.GetIcons().GetIconCount(), 1u);
        EXPECT_TRUE(about.GetIcons().GetIconByIndex(0).IsOk()) << "the icon programicon";
        // The box has the size of its content, and the notice fits in it.
        const wxRect notice = about.noticeLabel->GetRect();
        EXPECT_LE(notice.GetRight(), about.imagePanel->GetClientSize().GetWidth());
        EXPECT_GE(notice.height, about.noticeLabel->GetBestSize().GetHeight());
    }
    frame->Destroy();
    Waits::Gone(frame);
}

TEST(AboutDialog, SplashHidesOkIsCentredAndClosesItselfAfterASecond)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    {
        AboutDialog about(frame, "Pelorin", "Pelorin 1.0.0", "Notice");
        about.splash = true;
        bool checked = false;
        WhenModal([&]() {
            checked = true;
            EXPECT_FALSE(about.okButton->IsShown());
            ASSERT_NE(about.timer, nullptr);
            EXPECT_TRUE(about.timer->IsRunning());
            EXPECT_TRUE(about.timer->IsOneShot());
            const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(&about)).GetGeometry();
            const wxRect box = about.GetRect();
            EXPECT_NEAR(box.x + box.width / 2.0, screen.x + screen.width / 2.0, 2);
            EXPECT_NEAR(box.y + box.height / 2.0, screen.y + screen.height / 2.0, 2);
        });
        wxStopWatch watch;
        EXPECT_EQ(about.ShowModal(), wxID_OK);
        EXPECT_GE(watch.Time(), 900) << "not before its one second";
        EXPECT_TRUE(checked);
        EXPECT_EQ(about.timer, nullptr) << "deleted once it has fired";
    }
    frame->Destroy();
    Waits::Gone(frame);
}

TEST(AboutDialog, FromTheMenuItKeepsOkAndStaysUntilClosed)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    {
        AboutDialog about(frame, "Pelorin", "Pelorin 1.0.0",
                          "Copyright (c) the Pelorin authors.\nFree software: see the licence.");
        bool checked = false;
        WhileModal(1300, [&]() {
            checked = true;
            EXPECT_TRUE(about.IsModal()) << "still open after more than a second";
            EXPECT_TRUE(about.okButton->IsShown());
            ASSERT_NE(about.timer, nullptr);
            EXPECT_FALSE(about.timer->IsRunning());
            // For a person to look at.
            Waits::Shown(about);
            TestSupport::SavePicture(Capture(about.imagePanel), "about_box");
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(about.okButton);
            about.okButton->GetEventHandler()->ProcessEvent(click);
        });
        EXPECT_EQ(about.ShowModal(), wxID_OK);
        EXPECT_TRUE(checked);
    }
    frame->Destroy();
    Waits::Gone(frame);
}
