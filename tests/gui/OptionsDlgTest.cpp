// The display options dialog on its own, driven inside its event loop with
// the values a caller writes: what the fields show and refuse, what OK
// hands back or refuses, the keys and Help, the enabling rules, the
// background radios, the samples, and the colour, font and file choosers.
#include "Common/Colours.h"
#include "Pelorin/OptionsDlg.h"
#include "tests/gui/DialogDriver.h"
#include "tests/gui/OptionsDlgTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <limits>
#include <string>

using namespace DialogDriver;
using namespace OptionsTest;
using namespace TestSupport;

namespace
{

// The parent frame: keeps the help commands the dialog sends it.
class HelpTarget : public wxFrame
{
public:
    // The dialog sends its help request as a menu command with the id wxID_HELP_CONTEXT and
    // carries the page index in the event's extra long. The frame binds the handler on itself, so
    // the captured `this` stays valid for as long as the handler can run.
    HelpTarget() : wxFrame(nullptr, wxID_ANY, "parent")
    {
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { pages.push_back(e.GetExtraLong()); },
            wxID_HELP_CONTEXT);
    }
    // Page indexes in the order the commands arrived, repeats included, so a test can check the
    // order as well as the values.
    std::vector<long> pages;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own parent frame and
// an empty page list. Dialogs are locals of the test body and are destroyed before TearDown runs,
// so none of them outlives its parent.
class OptionsDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { m_parent = new HelpTarget; }
    void TearDown() override
    {
        // Destroy() on a top-level window only marks it for deletion at idle time. The teardown
        // therefore hands the pointer on to Waits::Gone instead of treating the frame as already
        // deleted.
        m_parent->Destroy();
        Waits::Gone(m_parent);
    }
    // A dialog as the main window writes it: every member set.
    void Fill(OptionsDlg& d)
    {
        // Call this before ShowWith, because the fields are loaded from the members when the
        // dialog opens. A test that needs another value sets it after Fill, which would otherwise
        // overwrite it. Limits, colours, file names and check box flags are not touched here and
        // keep what the constructor gave them.
        d.m_Title = "Station A";
        d.m_AzLeft = -100;
        d.m_AzRight = 100;
        d.m_ElLower = 0;
        d.m_ElUpper = 90;
        // Type 1 is the default sky and location 1 is the chart only, as the background radio test
        // shows by picking those buttons.
        d.m_BackgroundType = 1;
        d.m_BackgroundLocation = 1;
        // The title gets 14 points and the other fonts 9, so a test that changes another font can
        // tell that the title was left alone.
        d.m_TitleFont = wxFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS));
        d.m_InfoFont = wxFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
        d.m_LabelsFont = d.m_InfoFont;
        d.m_AxesFont = d.m_InfoFont;
        d.m_SatsFont = d.m_InfoFont;
        d.m_HorFont = d.m_InfoFont;
    }
    HelpTarget* m_parent = nullptr;
};

} // namespace

TEST_F(OptionsDlgTest, IdsAreConsecutiveInTheirTableOrder)
{
    // Only the ids listed here are checked, so a new id has to be added at its place in this array
    // too. If it is put into the middle of the run but not here, its two neighbours end up 2 apart
    // and the loop below fails.
    const int ids[] = {ID_OPT_BACK_COLOUR,
                       ID_OPT_FORE_COLOUR,
                       ID_OPT_HORLAB_COLOUR,
                       ID_OPT_SAT_COLOUR,
                       ID_OPT_HOR_COLOUR,
                       ID_OPT_TRACK_COLOUR,
                       ID_OPT_TOP_COLOUR,
                       ID_OPT_BOTTOM_COLOUR,
                       ID_OPT_TOP_SAMPLE,
                       ID_OPT_BOTTOM_SAMPLE,
                       ID_OPT_BACK_FILE,
                       ID_OPT_BACK_BROWSE,
                       ID_OPT_NO_BACKGROUND,
                       ID_OPT_DEFAULT_SKY,
                       ID_OPT_IMAGE_FILE,
                       ID_OPT_GRADIENT,
                       ID_OPT_FULL_BACKGROUND,
                       ID_OPT_CHART_ONLY,
                       ID_OPT_HORIZON_FILE,
                       ID_OPT_HORIZON_BROWSE,
                       ID_OPT_LIM_AZ_RIGHT,
                       ID_OPT_LIM_AZ_LEFT,
                       ID_OPT_LIM_EL_UPPER,
                       ID_OPT_LIM_EL_LOWER,
                       ID_OPT_LIM_X_LOWER,
                       ID_OPT_LIM_X_UPPER,
                       ID_OPT_LIM_Y_LOWER,
                       ID_OPT_LIM_Y_UPPER,
                       ID_OPT_LIM_X_LOWER_LABEL,
                       ID_OPT_LIM_X_UPPER_LABEL,
                       ID_OPT_LIM_Y_LOWER_LABEL,
                       ID_OPT_LIM_Y_UPPER_LABEL,
                       ID_OPT_LIM_AZ_LEFT_LABEL,
                       ID_OPT_LIM_EL_UPPER_LABEL,
                       ID_OPT_LIM_AZ_RIGHT_LABEL,
                       ID_OPT_LIM_EL_LOWER_LABEL,
                       ID_OPT_USE_HORIZON,
                       ID_OPT_SHOW_AZEL_LIMITS,
                       ID_OPT_SHOW_HORIZON_LABELS,
                       ID_OPT_SHOW_XY_LIMITS,
                       ID_OPT_TITLE_FONT,
                       ID_OPT_INFO_FONT,
                       ID_OPT_LABELS_FONT,
                       ID_OPT_AXES_FONT,
                       ID_OPT_SATS_FONT,
                       ID_OPT_HOR_FONT,
                       ID_OPT_NOTEBOOK};
    // Each id is compared with the one before it, so the first value is free and only the steps
    // count. Two swapped neighbours fail three times: 10, 12, 11, 13 breaks at indexes 1, 2 and 3.
    for (size_t i = 1; i < std::size(ids); ++i)
        EXPECT_EQ(ids[i], ids[i - 1] + 1) << "at " << i;
}

TEST_F(OptionsDlgTest, PagesLabelsAndTheDefaultOpeningPage)
{
    // The id is an unusual number on purpose: the check further down that GetId() differs from it
    // shows that the constructor ignores the argument.
    OptionsDlg dialog(m_parent, 12345, "Pelorin View Options");
    Fill(dialog);
    const int result =
        ShowWith(dialog,
                 [&]
                 {
                     // The loops below index five pages, so a wrong count has to stop here. ASSERT
                     // returns from the lambda only, not from the test, and so skips the Cancel
                     // click; the result check after ShowWith then fails as well.
                     ASSERT_EQ(dialog.m_Notebook->GetPageCount(), 5u);
                     const char* tabs[] = {"Title & Scale", "Background", "Fonts", "Obstructions",
                                           "Colours"};
                     for (size_t i = 0; i < 5; ++i)
                     {
                         // GTK may hand the mnemonic ampersand back doubled or single.
                         wxString text = dialog.m_Notebook->GetPageText(i);
                         text.Replace("&&", "&");
                         EXPECT_EQ(text, tabs[i]);
                     }
                     // Nothing has selected a page yet, so this is the dialog's own choice: the
                     // second tab, index 1, not the first.
                     EXPECT_EQ(dialog.m_Notebook->GetSelection(), OptionsDlg::PageBackground)
                         << "opened without a selection";
                     EXPECT_EQ(dialog.m_TitleFontSample->GetValue(), "Title");
                     EXPECT_EQ(dialog.m_InfoFontSample->GetValue(), "Location");
                     EXPECT_EQ(dialog.m_LabelsFontSample->GetValue(), "Axis");
                     EXPECT_EQ(dialog.m_AxesFontSample->GetValue(), "180");
                     EXPECT_EQ(dialog.m_SatsFontSample->GetValue(), "Labels");
                     EXPECT_EQ(dialog.m_HorFontSample->GetValue(), "Labels");
                     EXPECT_EQ(dialog.m_TitleText->GetValue(), "Station A");
                     EXPECT_NE(dialog.GetId(), 12345) << "the id argument is not used";
                     for (int page = 0; page < 5; ++page)
                     {
                         // Each page is selected before its picture is taken, since a notebook
                         // draws just the current page. The pictures are saved for a person to
                         // look at and are not compared with anything.
                         dialog.m_Notebook->SetSelection(page);
                         SavePicture(dialog, wxString::Format("options-page-%d", page));
                     }
                     // The steps have to close the dialog themselves. A dialog they leave open
                     // comes back with GuardResult instead of a button's id.
                     Click(dialog.m_CancelButton);
                 });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(OptionsDlgTest, NumbersAreShownWithTheirDecimalsAndWithoutTrailingZeros)
{
    struct Case
    {
        // One value goes to an axis field and to two limit fields, which round differently:
        // 1.23456 becomes 1.235 with three decimals and 1.23 with two. Zeros are dropped only
        // behind the decimal point, so 12.500 shows as 12.5 while 90 and -100 keep theirs.
        double value;
        const char* axis;  // three decimals
        const char* limit; // two decimals
    } cases[] = {
        {12.5, "12.5", "12.5"},     {-100, "-100", "-100"}, {90, "90", "90"},
        {1.23456, "1.235", "1.23"}, {-90, "-90", "-90"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        OptionsDlg dialog(m_parent, wxID_ANY, "t");
        Fill(dialog);
        // These assignments must follow Fill, which would set m_AzLeft back to -100.
        dialog.m_AzLeft = c.value;
        dialog.m_LimAzLeft = c.value;
        dialog.m_LimXLower = c.value;
        ShowWith(dialog,
                 [&]
                 {
                     // The strings are compared exactly, so a leftover point as in "90." or a
                     // padded "12.50" fails too.
                     EXPECT_EQ(dialog.m_AzLeftText->GetValue(), c.axis);
                     EXPECT_EQ(dialog.m_LimAzLeftText->GetValue(), c.limit);
                     EXPECT_EQ(dialog.m_LimXLowerText->GetValue(), c.limit);
                     Click(dialog.m_CancelButton);
                 });
    }
}

TEST_F(OptionsDlgTest, NumbersFollowTheLocaleDecimalSeparator)
{
    // As the program does: the user's locale through the toolkit.
    wxLocale german;
    // Init fails where the system lacks the locale, and the test is then skipped rather than
    // failed. The flag keeps wxWidgets' own translations from being loaded. The wxLocale object
    // restores the previous locale when it goes out of scope, so it has to live until the end of
    // the test and does not affect later ones.
    if (!german.Init(wxLANGUAGE_GERMAN, wxLOCALE_DONT_LOAD_DEFAULT))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    OptionsDlg dialog(m_parent, wxID_ANY, "t");
    Fill(dialog);
    dialog.m_AzLeft = 12.5;
    dialog.m_LimXUpper = 12.5;
    const int result = ShowWith(dialog,
                                [&]
                                {
                                    EXPECT_EQ(dialog.m_AzLeftText->GetValue(), "12,5");
                                    EXPECT_EQ(dialog.m_LimXUpperText->GetValue(), "12,5");
                                    // The way back is tested with a different field from the ones
                                    // read above: the comma has to be parsed as the decimal
                                    // separator, not just printed.
                                    Type(dialog.m_AzRightText, "45,25");
                                    Click(dialog.m_OKButton);
                                });
    ASSERT_EQ(result, wxID_OK);
    // An exact comparison of doubles works here because 45.25 is 45 + 1/4, which binary floating
    // point holds without rounding.
    EXPECT_EQ(dialog.m_AzRight, 45.25);
}

TEST_F(OptionsDlgTest, ElevationFieldsRefuseAMinusAndValuesAbove90)
{
    OptionsDlg dialog(m_parent, wxID_ANY, "t");
    Fill(dialog);
    ShowWith(dialog,
             [&]
             {
                 for (wxTextCtrl* field : {dialog.m_ElLowerText, dialog.m_ElUpperText})
                 {
                     // Accepts asks about one more character at the end of the present text, so
                     // each question needs its starting text set first. ChangeValue sets it
                     // without sending a text event.
                     field->ChangeValue("");
                     EXPECT_FALSE(Accepts(field, '-'));
                     field->ChangeValue("9");
                     // The range is judged on the text as it would become: "9" and '0' give 90,
                     // which is the upper limit itself and allowed. Accepts sends the character
                     // event only to see whether it is consumed, so the next question starts from
                     // "9" again.
                     EXPECT_TRUE(Accepts(field, '0'));
                     EXPECT_FALSE(Accepts(field, '5')) << "95 is above 90";
                 }
                 dialog.m_AzLeftText->ChangeValue("");
                 // Azimuths run on both sides of zero, so the minus that the elevation fields
                 // refuse must get through here.
                 EXPECT_TRUE(Accepts(dialog.m_AzLeftText, '-'));
                 dialog.m_LimAzLeftText->ChangeValue("");
                 EXPECT_TRUE(Accepts(dialog.m_LimAzLeftText, '-'));
                 dialog.m_LimAzLeftText->ChangeValue("100");
                 // The text would become "1000", far outside what an elevation field takes.
                 EXPECT_TRUE(Accepts(dialog.m_LimAzLeftText, '0')) << "limits have no range";
                 Click(dialog.m_CancelButton);
             });
}

TEST_F(OptionsDlgTest, AxisChangedOnlyWhenAnAxisValueDiffers)
{
    struct Case
    {
        const char* name;
        // The edit runs inside the open dialog, just before OK. Type replaces the whole text
        // without passing the key filter, as a paste would.
        std::function<void(OptionsDlg&)> edit;
        // The comparison is made on numbers, not on text: "-100.000" reads back as -100 and leaves
        // the flag off.
        bool changed;
    } cases[] = {
        {"untouched", [](OptionsDlg&) {}, false},
        {"-100 retyped with zeros", [](OptionsDlg& d) { Type(d.m_AzLeftText, "-100.000"); }, false},
        {"top 90 to 80", [](OptionsDlg& d) { Type(d.m_ElUpperText, "80"); }, true},
        {"right 100 to 120", [](OptionsDlg& d) { Type(d.m_AzRightText, "120"); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OptionsDlg dialog(m_parent, wxID_ANY, "t");
        Fill(dialog);
        // Without this stale value the two cases that expect false would pass even if the dialog
        // never cleared the flag.
        dialog.m_AxisChanged = true; // cleared when the dialog opens
        const int result = ShowWith(dialog,
                                    [&]
                                    {
                                        c.edit(dialog);
                                        Click(dialog.m_OKButton);
                                    });
        ASSERT_EQ(result, wxID_OK);
        EXPECT_EQ(dialog.m_AxisChanged, c.changed);
    }
}

TEST_F(OptionsDlgTest, OkWithAFieldThatCannotBeTakenStaysOpenSilently)
{
    // The three cases are refused for different reasons: no text at all, a number above the range,
    // and text that is no number. The last one sits in a limit field, which has no range, so it is
    // the parsing alone that fails there.
    struct Case
    {
        const char* name;
        std::function<void(OptionsDlg&)> edit;
    } cases[] = {
        {"empty azimuth", [](OptionsDlg& d) { Type(d.m_AzLeftText, ""); }},
        {"elevation 95 pasted", [](OptionsDlg& d) { Type(d.m_ElUpperText, "95"); }},
        {"not a number", [](OptionsDlg& d) { Type(d.m_LimYUpperText, "abc"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Captured anew for each case, so that an entry found below belongs to the case named in
        // the trace.
        LogCapture log;
        OptionsDlg dialog(m_parent, wxID_ANY, "t");
        Fill(dialog);
        bool stillOpen = false;
        const int result = ShowWith(dialog,
                                    [&]
                                    {
                                        c.edit(dialog);
                                        Click(dialog.m_OKButton);
                                        // This has to be read inside the steps, right after the
                                        // click. Once ShowWith returns the dialog is closed in any
                                        // case, and IsModal() would say nothing about what OK did.
                                        stillOpen = dialog.IsModal();
                                    });
        EXPECT_TRUE(stillOpen);
        // No step closes the dialog, so the driver ends it with its own result. An OK that had
        // gone through would have given wxID_OK.
        EXPECT_EQ(result, GuardResult);
        EXPECT_EQ(log.Entries().size(), 0u) << log.Dump();
    }
}

TEST_F(OptionsDlgTest, AChangedAxisStaysFlaggedAfterAnOkThatFailed)
{
    OptionsDlg dialog(m_parent, wxID_ANY, "t");
    Fill(dialog);
    const int result = ShowWith(dialog,
                                [&]
                                {
                                    // Two edits are made before the first OK: a valid axis value
                                    // that differs from the stored -100, and an empty limit that
                                    // makes the OK fail. The first raises the flag, the second
                                    // keeps the dialog open.
                                    Type(dialog.m_AzLeftText, "-50");
                                    Type(dialog.m_LimXLowerText, "");
                                    Click(dialog.m_OKButton); // stops at the empty limit
                                    EXPECT_TRUE(dialog.IsModal());
                                    Type(dialog.m_AzLeftText, "-100");
                                    // The limit only needs some valid number now, so that the
                                    // second OK can pass.
                                    Type(dialog.m_LimXLowerText, "-90");
                                    Click(dialog.m_OKButton);
                                });
    ASSERT_EQ(result, wxID_OK);
    // The flag is cleared on opening and not by a later OK, so it stays true although the left
    // azimuth ends at -100, where it began. A caller may therefore see a change flagged when the
    // final values equal the old ones.
    EXPECT_TRUE(dialog.m_AxisChanged);
    EXPECT_EQ(dialog.m_AzLeft, -100);
}

TEST_F(OptionsDlgTest, EscCancelsWithoutTakingTheFields)
{
    OptionsDlg dialog(m_parent, wxID_ANY, "t");
    Fill(dialog);
    bool consumed = false;
    const int result = ShowWith(dialog,
                                [&]
                                {
                                    Type(dialog.m_TitleText, "typed");
                                    Type(dialog.m_AzLeftText, "-20");
                                    // PressKey returns true when the key goes on to others, so the
                                    // negation means that the dialog has used it up.
                                    consumed = !PressKey(dialog, WXK_ESCAPE);
                                });
    EXPECT_TRUE(consumed);
    EXPECT_EQ(result, wxID_CANCEL);
    // Both fields held new text when Esc was pressed, so the old values show that cancelling skips
    // the transfer from fields to members.
    EXPECT_EQ(dialog.m_Title, "Station A");
    EXPECT_EQ(dialog.m_AzLeft, -100);
}

TEST_F(OptionsDlgTest, F1AndHelpSendThePageIndexToTheParent)
{
    OptionsDlg dialog(m_parent, wxID_ANY, "t");
    Fill(dialog);
    ShowWith(dialog,
             [&]
             {
                 // The two requests are made on different pages, Fonts with index 2 and Colours
                 // with index 4, so the list the parent keeps shows both which page was sent and
                 // in which order.
                 dialog.m_Notebook->SetSelection(OptionsDlg::PageFonts);
                 EXPECT_FALSE(PressKey(dialog, WXK_F1)) << "F1 went on";
                 Waits::Queued();
                 dialog.m_Notebook->SetSelection(OptionsDlg::PageColours);
                 // The dialog is cancelled at the end, and Cancel takes nothing from the fields.
                 // The new title found in the member afterwards can therefore only have come from
                 // the Help button.
                 Type(dialog.m_TitleText, "from help");
                 Click(dialog.m_HelpButton);
                 Waits::Queued();
                 EXPECT_TRUE(dialog.IsModal()) << "Help closed the dialog";
                 EXPECT_TRUE(PressKey(dialog, 'a')) << "other keys go on";
                 Click(dialog.m_CancelButton);
             });
    EXPECT_EQ(m_parent->pages, (std::vector<long>{2, 4}));
    EXPECT_EQ(dialog.m_Title, "from help") << "Help transfers the fields first";

    // Without a parent F1 does nothing and is still consumed.
    OptionsDlg orphan(nullptr, wxID_ANY, "t");
    Fill(orphan);
    ShowWith(orphan,
             [&]
             {
                 EXPECT_FALSE(PressKey(orphan, WXK_F1));
                 Click(orphan.m_CancelButton);
             });
}

TEST_F(OptionsDlgTest, LimitCheckBoxesExcludeEachOtherAndGreyTheirFields)
{
    OptionsDlg dialog(m_parent, wxID_ANY, "t");
    Fill(dialog);
    // Only the X-Y option is switched on; the azimuth and elevation option keeps the constructor's
    // value, so the dialog opens with one group enabled and the other grey.
    dialog.m_ShowXYLimits = true;
    const int result =
        ShowWith(dialog,
                 [&]
                 {
                     dialog.m_Notebook->SetSelection(OptionsDlg::PageObstructions);
                     // Enabled first runs the dialog's update-UI handlers and then asks the
                     // control. Enabling is worked out in those handlers, so a plain IsEnabled()
                     // could still give the state from before the last click.
                     EXPECT_TRUE(Enabled(dialog, dialog.m_LimXLowerText));
                     EXPECT_FALSE(Enabled(dialog, dialog.m_LimAzLeftText));
                     // SetValue alone sends no event, so Tick sends the check box event itself.
                     // The handler it reaches is what switches the other option off.
                     Tick(dialog.m_ShowAzElLimitsCheck, true);
                     EXPECT_FALSE(dialog.m_ShowXYLimitsCheck->GetValue());
                     // The member is cleared together with the box, at the click and not only when
                     // OK transfers the fields.
                     EXPECT_FALSE(dialog.m_ShowXYLimits);
                     // The casts give the list one element type, since it mixes text fields with
                     // labels. The labels have to grey along with their fields.
                     for (wxWindow* w : {static_cast<wxWindow*>(dialog.m_LimXLowerText),
                                         static_cast<wxWindow*>(dialog.m_LimXUpperLabel),
                                         static_cast<wxWindow*>(dialog.m_LimYLowerText),
                                         static_cast<wxWindow*>(dialog.m_LimYUpperLabel)})
                         EXPECT_FALSE(Enabled(dialog, w)) << "X-Y field still enabled";
                     for (wxWindow* w : {static_cast<wxWindow*>(dialog.m_LimAzLeftText),
                                         static_cast<wxWindow*>(dialog.m_LimElUpperLabel)})
                         EXPECT_TRUE(Enabled(dialog, w));
                     // Unticking leaves the other alone: both can be off.
                     Tick(dialog.m_ShowAzElLimitsCheck, false);
                     EXPECT_FALSE(dialog.m_ShowXYLimitsCheck->GetValue());
                     // With both boxes off, both groups are grey; unticking one does not bring the
                     // other's fields back.
                     EXPECT_FALSE(Enabled(dialog, dialog.m_LimAzRightText));
                     Tick(dialog.m_ShowXYLimitsCheck, true);
                     EXPECT_FALSE(dialog.m_ShowAzElLimitsCheck->GetValue());
                     // The horizon option greys its file, Browse and labels.
                     EXPECT_FALSE(Enabled(dialog, dialog.m_HorizonBrowseButton));
                     // The horizon option works on its own and does not take part in the
                     // exclusion: after this, it and the X-Y option are both on, and both are
                     // still on after OK.
                     Tick(dialog.m_UseHorizonCheck, true);
                     EXPECT_TRUE(Enabled(dialog, dialog.m_HorizonBrowseButton));
                     EXPECT_TRUE(Enabled(dialog, dialog.m_ShowHorizonLabelsCheck));
                     EXPECT_TRUE(Enabled(dialog, dialog.m_UseHorizonCheck));
                     SavePicture(dialog, "options-obstructions-limits");
                     Click(dialog.m_OKButton);
                 });
    ASSERT_EQ(result, wxID_OK);
    EXPECT_TRUE(dialog.m_ShowXYLimits);
    EXPECT_FALSE(dialog.m_ShowAzElLimits);
    EXPECT_TRUE(dialog.m_UseHorizonFile);
}

TEST_F(OptionsDlgTest, BackgroundRadiosSetTheTypeAndItsControls)
{
    OptionsDlg dialog(m_parent, wxID_ANY, "t");
    Fill(dialog);
    dialog.m_BackgroundType = 5; // shown as "No Background", kept until a click
    // Location 7 is out of range like type 5 above. It is shown as the full background, the same
    // button that stands for 0.
    dialog.m_BackgroundLocation = 7;
    const int result =
        ShowWith(dialog,
                 [&]
                 {
                     EXPECT_TRUE(dialog.m_NoBackgroundRadio->GetValue());
                     EXPECT_TRUE(dialog.m_FullBackgroundRadio->GetValue());
                     EXPECT_EQ(dialog.m_BackgroundType, 5);
                     // One control stands for each group: Browse for the image file, the top
                     // colour sample for the gradient. The lambdas refresh the enabling at each
                     // call, so they can be asked again after every pick.
                     auto fileOn = [&] { return Enabled(dialog, dialog.m_BackBrowseButton); };
                     auto gradientOn = [&] { return Enabled(dialog, dialog.m_TopColourSample); };
                     EXPECT_FALSE(fileOn());
                     EXPECT_FALSE(gradientOn());
                     Pick(dialog.m_ImageFileRadio);
                     // The member follows the click at once, before any OK: 2 is the image file, 3
                     // the gradient and 1 the default sky.
                     EXPECT_EQ(dialog.m_BackgroundType, 2);
                     EXPECT_TRUE(fileOn());
                     EXPECT_TRUE(Enabled(dialog, dialog.m_BackFileText));
                     EXPECT_FALSE(gradientOn());
                     Pick(dialog.m_GradientRadio);
                     EXPECT_EQ(dialog.m_BackgroundType, 3);
                     EXPECT_FALSE(fileOn());
                     EXPECT_TRUE(gradientOn());
                     EXPECT_TRUE(Enabled(dialog, dialog.m_BottomColourButton));
                     Pick(dialog.m_DefaultSkyRadio);
                     EXPECT_EQ(dialog.m_BackgroundType, 1);
                     EXPECT_FALSE(fileOn());
                     EXPECT_FALSE(gradientOn());
                     // The full background button has been shown as selected since the dialog
                     // opened, with 7 still in the member. Going to the chart only and back takes
                     // the location from 7 to 1 and then to 0.
                     Pick(dialog.m_ChartOnlyRadio);
                     EXPECT_EQ(dialog.m_BackgroundLocation, 1);
                     Pick(dialog.m_FullBackgroundRadio);
                     EXPECT_EQ(dialog.m_BackgroundLocation, 0);
                     Click(dialog.m_OKButton);
                 });
    ASSERT_EQ(result, wxID_OK);
    // OK must keep what the last clicks set. Neither 5 nor 7 may come back from the values the
    // dialog was opened with.
    EXPECT_EQ(dialog.m_BackgroundType, 1);
    EXPECT_EQ(dialog.m_BackgroundLocation, 0);
}

TEST_F(OptionsDlgTest, FontSamplesShowTheChartColours)
{
    // The expected background depends on the type: the gradient (3) shows its top colour, 10, 20,
    // 30, while the default sky (1) and the image file (2) fall back to the plain background
    // colour, 200, 210, 220.
    struct Case
    {
        int type;
        wxColour behind;
    } cases[] = {
        {3, wxColour(10, 20, 30)}, {1, wxColour(200, 210, 220)}, {2, wxColour(200, 210, 220)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        OptionsDlg dialog(m_parent, wxID_ANY, "t");
        Fill(dialog);
        dialog.m_BackgroundType = c.type;
        // All five colours differ, so a sample that takes the wrong one cannot match by chance.
        dialog.m_BackTopColour = wxColour(10, 20, 30);
        dialog.m_BackColour = wxColour(200, 210, 220);
        dialog.m_ForeColour = wxColour(1, 2, 3);
        dialog.m_SatColour = wxColour(4, 5, 6);
        dialog.m_HorLabColour = wxColour(7, 8, 9);
        ShowWith(dialog,
                 [&]
                 {
                     dialog.m_Notebook->SetSelection(OptionsDlg::PageFonts);
                     for (wxTextCtrl* s : {dialog.m_TitleFontSample, dialog.m_InfoFontSample,
                                           dialog.m_LabelsFontSample, dialog.m_AxesFontSample})
                     {
                         EXPECT_EQ(s->GetBackgroundColour(), c.behind);
                         EXPECT_EQ(s->GetForegroundColour(), wxColour(1, 2, 3));
                     }
                     // The satellite sample shares the background of the first four but has a text
                     // colour of its own, which is why it is checked outside the loop.
                     EXPECT_EQ(dialog.m_SatsFontSample->GetBackgroundColour(), c.behind);
                     EXPECT_EQ(dialog.m_SatsFontSample->GetForegroundColour(), wxColour(4, 5, 6));
                     // The horizon sample stays white for all three types and changes only its
                     // text colour.
                     EXPECT_EQ(dialog.m_HorFontSample->GetBackgroundColour(), ColourWhite);
                     EXPECT_EQ(dialog.m_HorFontSample->GetForegroundColour(), wxColour(7, 8, 9));
                     EXPECT_EQ(dialog.m_TitleFontSample->GetFont().GetPointSize(), 14);
                     Click(dialog.m_CancelButton);
                 });
    }
}

TEST_F(OptionsDlgTest, ColourChooserChangesOnlyItsColourAndSwatch)
{
    OptionsDlg dialog(m_parent, wxID_ANY, "t");
    Fill(dialog);
    dialog.m_ForeColour = wxColour(1, 2, 3);
    dialog.m_BackBottomColour = wxColour(50, 60, 70);
    wxColour offered;
    DialogScript script;
    // The script answers modal dialogs in the order they open, and the options dialog is the first
    // of them. LetShow answers it with wxID_NONE, which lets it run so that the steps can work it.
    script.Then(LetShow());
    const int result = ShowWith(
        dialog,
        [&]
        {
            EXPECT_EQ(dialog.m_ForeColourSample->GetBackgroundColour(), wxColour(1, 2, 3));
            EXPECT_EQ(dialog.m_BottomColourSample->GetBackgroundColour(), wxColour(50, 60, 70));
            // The answer must be queued before the click, because the chooser opens and closes
            // while Click is running. `offered` receives the colour the chooser started with,
            // which has to be the old foreground. The new colour goes to GTK as fractions, 128 as
            // about 0.502, and must come back as the same bytes.
            script.Then(ChooseColour(wxColour(0, 128, 255), &offered));
            dialog.m_Notebook->SetSelection(OptionsDlg::PageColours);
            Click(dialog.m_ForeColourButton);
            EXPECT_EQ(dialog.m_ForeColourSample->GetBackgroundColour(), wxColour(0, 128, 255));
            // Foreground changed: the Fonts page shows it when next selected.
            dialog.m_Notebook->SetSelection(OptionsDlg::PageFonts);
            EXPECT_EQ(dialog.m_AxesFontSample->GetForegroundColour(), wxColour(0, 128, 255));
            // A cancelled chooser changes nothing.
            script.Then(ChooseColour(wxColour(9, 9, 9), nullptr, wxID_CANCEL));
            // The queued answer holds 9, 9, 9 but cancels, so that colour must not turn up in the
            // member afterwards.
            Click(dialog.m_BottomColourButton);
            Click(dialog.m_OKButton);
        });
    ASSERT_EQ(result, wxID_OK);
    // An unused answer would mean that a button never opened its chooser. For the cancelled one
    // this is the only sign, as nothing else changes.
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(offered, wxColour(1, 2, 3));
    EXPECT_EQ(dialog.m_ForeColour, wxColour(0, 128, 255));
    EXPECT_EQ(dialog.m_BackBottomColour, wxColour(50, 60, 70));
    // Not set by this test, so black is the constructor's value: a neighbouring colour the chooser
    // must leave alone.
    EXPECT_EQ(dialog.m_SatColour, ColourBlack);
    // An id of no colour button stands for "Bottom Colour".
    EXPECT_EQ(&dialog.ColourOf(-1), &dialog.m_BackBottomColour);
    // Addresses are compared, not values. Fill gives several members the same font, so equal fonts
    // would not prove which member was returned.
    EXPECT_EQ(&dialog.FontOf(-1), &dialog.m_HorFont);
}

TEST_F(OptionsDlgTest, FontChooserMarksTheFontsChangedEvenForTheSameFont)
{
    struct Case
    {
        const char* name;
        int button;
        // Confirming the chooser is what sets the flag; the fonts are not compared. The same font
        // confirmed with OK therefore counts as changed, and only Cancel leaves the flag off.
        bool sameFont;
        bool changed;
    } cases[] = {
        {"new font", wxID_OK, false, true},
        {"same font confirmed", wxID_OK, true, true},
        {"cancelled", wxID_CANCEL, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OptionsDlg dialog(m_parent, wxID_ANY, "t");
        Fill(dialog);
        const wxFont before = dialog.m_AxesFont;
        // The new font has 20 points against the 9 from Fill. In the cancelled case it is still
        // handed to the script, so a font taken over despite Cancel would show up as 20.
        const wxFont chosen =
            c.sameFont ? before : wxFont(wxFontInfo(20).Family(wxFONTFAMILY_ROMAN).Bold());
        wxFont offered;
        DialogScript script;
        script.Then(LetShow()).Then(ChooseFont(chosen, &offered, c.button));
        const int result = ShowWith(dialog,
                                    [&]
                                    {
                                        dialog.m_Notebook->SetSelection(OptionsDlg::PageFonts);
                                        Click(dialog.m_AxesFontButton);
                                        Click(dialog.m_OKButton);
                                    });
        // The options dialog itself is closed with OK in all three cases, so the missing change in
        // the last one comes from the chooser's Cancel alone.
        ASSERT_EQ(result, wxID_OK);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(offered.GetPointSize(), before.GetPointSize());
        EXPECT_EQ(dialog.m_FontsChanged, c.changed);
        EXPECT_EQ(dialog.m_AxesFont.GetPointSize(),
                  c.button == wxID_OK ? chosen.GetPointSize() : before.GetPointSize());
        EXPECT_EQ(dialog.m_AxesFontSample->GetFont().GetPointSize(),
                  dialog.m_AxesFont.GetPointSize());
        EXPECT_EQ(dialog.m_TitleFont.GetPointSize(), 14) << "another font changed";
    }
}

TEST_F(OptionsDlgTest, BrowseButtonsTakeTheChosenFileAndFolder)
{
    // Two separate folders, so that the last path shows which of the two choices set it.
    TempDir images, profiles;
    OptionsDlg dialog(m_parent, wxID_ANY, "t");
    Fill(dialog);
    dialog.m_LastPath = images.Path();
    // Type 2 and the horizon option are what enable the two Browse buttons, so both must be set
    // before the dialog opens.
    dialog.m_BackgroundType = 2;
    dialog.m_UseHorizonFile = true;
    wxString folder1, title1, folder2, title2, folder3;
    DialogScript script;
    // The answers are used up in order, so they must match the clicks below: the background image,
    // the horizon file, then the horizon file once more, cancelled.
    script.Then(LetShow())
        .Then(ChooseFile(images.File("back.png"), &folder1, &title1))
        .Then(ChooseFile(profiles.File("ridge.txt"), &folder2, &title2))
        .Then(ChooseFile("", &folder3, nullptr, wxID_CANCEL));
    const int result =
        ShowWith(dialog,
                 [&]
                 {
                     Click(dialog.m_BackBrowseButton);
                     EXPECT_EQ(dialog.m_BackFileText->GetValue(), images.File("back.png"));
                     Click(dialog.m_HorizonBrowseButton);
                     EXPECT_EQ(dialog.m_HorizonFileText->GetValue(), profiles.File("ridge.txt"));
                     Click(dialog.m_HorizonBrowseButton); // cancelled
                     Click(dialog.m_OKButton);
                 });
    ASSERT_EQ(result, wxID_OK);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(title1, "Choose Background Image File");
    EXPECT_EQ(title2, "Choose Horizon Input File...");
    // The first chooser opens in the folder the caller passed in as m_LastPath.
    EXPECT_EQ(folder1, images.Path());
    EXPECT_EQ(dialog.m_BackFilename, images.File("back.png"));
    EXPECT_EQ(dialog.m_HorizonFile, profiles.File("ridge.txt"));
    // The path moves with each confirmed choice, from the images folder to the profiles folder,
    // and the cancelled third chooser does not move it again.
    EXPECT_EQ(dialog.m_LastPath, profiles.Path()) << "the folder of the last chosen file";
}

TEST_F(OptionsDlgTest, TitleKeepsItsLineBreaks)
{
    OptionsDlg dialog(m_parent, wxID_ANY, "t");
    Fill(dialog);
    dialog.m_Title = "Line one\nLine two";
    const int result = ShowWith(dialog,
                                [&]
                                {
                                    EXPECT_EQ(dialog.m_TitleText->GetValue(), "Line one\nLine two");
                                    // AppendText adds to the end and keeps the first two lines,
                                    // where Type would replace the whole text. The member must
                                    // come back with plain "\n" breaks and nothing trimmed or
                                    // added.
                                    dialog.m_TitleText->AppendText("\nthree");
                                    Click(dialog.m_OKButton);
                                });
    ASSERT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_Title, "Line one\nLine two\nthree");
}
