// The main window started under a Turkish locale, as LC_ALL=tr_TR.UTF-8 gives
// it to the program: file types chosen by extension and the chart fonts'
// style words. Before, extensions were lowered by the process locale, which
// under a Turkish one lowers "I" to a dotless "ı": File > Save Image as
// CHART.TIF wrote a PNG named CHART.TIF.png, a .TIF background did not load,
// and the file dialogs handed back the extension "tıf"; and a dotted "İ",
// which every UTF-8 locale lowers to "i", made CHART.TİF a TIFF.
#include "Common/zwxFileCommon.h"
#include "Pelorin/MainFrame.h"
#include "tests/gui/DialogAnswers.h"
#include "tests/support/LinkedTargets.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TurkishLocale.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/testing.h>

#include <clocale>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

// U+0130 (İ) in UTF-8.
const std::string kDottedI = "\xC4\xB0";

wxString Utf8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

class TurkishLocaleWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* before = std::setlocale(LC_ALL, nullptr);
        m_before = before ? before : "C";
        ASSERT_FALSE(m_folder.empty()) << m_why;
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        Waits::Gone(m_frame);
        m_locpath.Restore();
        m_all.Restore();
        std::setlocale(LC_ALL, m_before.c_str());
    }

    // The main window as the program builds it: its locale is the one the
    // environment names.
    MainFrame& Start()
    {
        m_frame = new MainFrame;
        m_frame->m_StartMaximised = false;
        m_frame->Show();
        Waits::Shown(*m_frame);
        m_frame->m_LastPath = m_dir.Path();
        return *m_frame;
    }

    std::string m_why;
    std::string m_folder = TurkishLocaleFolder(&m_why);
    std::string m_before;
    ScopedEnv m_locpath{"LOCPATH", m_folder.c_str()};
    ScopedEnv m_all{"LC_ALL", kTurkishLocale};
    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    TempDir m_dir;
    MainFrame* m_frame = nullptr;
};

// What a picture file's first bytes say it is.
std::string PictureType(const wxString& path)
{
    const std::string bytes = ReadFile(path).substr(0, 4);
    if (bytes == std::string("II*\0", 4) || bytes == std::string("MM\0*", 4))
        return "tiff";
    if (bytes.compare(0, 2, "\xFF\xD8") == 0)
        return "jpeg";
    if (bytes.compare(0, 2, "BM") == 0)
        return "bmp";
    if (bytes == "\x89PNG")
        return "png";
    return "?";
}

TEST_F(TurkishLocaleWindowTest, SaveImageWritesTheTypeOfTheExtensionUnderTheNameChosen)
{
    MainFrame& f = Start();
    ASSERT_TRUE(FoldsTurkish()) << "the window's locale is " << std::setlocale(LC_ALL, nullptr);
    const struct
    {
        std::string chosen, written, type;
    } cases[] = {
        {"CHART.TIF", "CHART.TIF", "tiff"},
        {"Chart.Tif", "Chart.Tif", "tiff"},
        {"CHART.JPG", "CHART.JPG", "jpeg"},
        {"CHART.BMP", "CHART.BMP", "bmp"},
        {"CHART.T" + kDottedI + "F", "CHART.T" + kDottedI + "F.png", "png"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        const wxString folder = m_dir.File(wxString::Format("case-%d", n++));
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0777));
        f.m_LastPath = folder;
        LogCapture log;
        wxCommandEvent event(wxEVT_MENU, ID_SAVE_IMAGE);
        wxTEST_DIALOG(f.ProcessWindowEvent(event), AnswerFile(folder + "/" + Utf8(c.chosen)));
        Waits::Queued();
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
        const std::vector<std::string> files = Listing(folder.utf8_string());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].substr(0, files[0].find(" file ")), c.written);
        EXPECT_EQ(PictureType(folder + "/" + Utf8(c.written)), c.type);
    }
}

TEST_F(TurkishLocaleWindowTest, ABackgroundPictureLoadsByTheExtensionsASCIILetters)
{
    MainFrame& f = Start();
    ASSERT_TRUE(FoldsTurkish());
    wxImage picture(40, 30);
    picture.SetRGB(wxRect(0, 0, 40, 30), 10, 200, 30);
    const struct
    {
        std::string name;
        bool loads;
    } cases[] = {
        {"BACK.TIF", true},
        {"back.tif", true},
        {"BACK.BMP", true},
        {"BACK.T" + kDottedI + "F", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = m_dir.File(Utf8(c.name));
        ASSERT_TRUE(picture.SaveFile(path, c.name.back() == 'P' ? wxBITMAP_TYPE_BMP
                                                                : wxBITMAP_TYPE_TIFF));
        LogCapture log;
        f.m_BackFilename = path;
        f.LoadBackBitmap();
        EXPECT_EQ(f.m_BackBitmap != nullptr, c.loads);
        if (c.loads)
        {
            EXPECT_EQ(log.Entries().size(), 0u) << log.Dump();
        }
        else
        {
            ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
            EXPECT_TRUE(log.AtLevel(wxLOG_Error)[0].text.StartsWith("Unsupported image file\n" + path))
                << log.Dump();
        }
    }
}

TEST_F(TurkishLocaleWindowTest, TheFileDialogsHandBackTheExtensionWithItsASCIILettersLowered)
{
    ScopedTurkishLocale turkish;
    ASSERT_TRUE(turkish.Ok()) << turkish.Why();
    const struct
    {
        std::string name, extension;
    } cases[] = {
        {"CHART.TIF", "tif"},
        {"LIST.HTML", "html"},
        {"SITES.KML", "kml"},
        {"Sats.Tle", "tle"},
        {"CHART.T" + kDottedI + "F", "t" + kDottedI + "f"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString file = m_dir.File(Utf8(c.name));
        wxString folder = m_dir.Path(), path, extension;
        int result = 0;
        wxTEST_DIALOG(result = qzFileCommon::ChooseOutFile(nullptr, "All (*.*)|*.*", folder, path,
                                                           extension, ""),
                      AnswerFile(file));
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(path, file);
        EXPECT_EQ(extension, Utf8(c.extension)) << "the save dialog";

        ASSERT_TRUE(WriteFile(file, "x"));
        path.clear();
        extension.clear();
        wxTEST_DIALOG(result = qzFileCommon::ChooseInFile(nullptr, "All (*.*)|*.*", folder, path,
                                                          extension, ""),
                      AnswerFile(file));
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(path, file);
        EXPECT_EQ(extension, Utf8(c.extension)) << "the open dialog";
    }
}

// The toolkit reads a font description's style words in any case of their
// ASCII letters; the face written before them is kept, as the window reads
// it, whatever their case.
TEST_F(TurkishLocaleWindowTest, AChartFontWithItsStyleWordsInCapitalsKeepsItsFace)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_config.File("Pelorin"), 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFile(m_config.File("Pelorin/Pelorin.ini"),
                          "[Font]\nAxes=Arial 12\nTitle=Arial BOLD ITALIC 20\n"
                          "Info=Arial Bold Italic 14\n"));
    MainFrame& f = Start();
    ASSERT_TRUE(FoldsTurkish());
    for (int i : {7, 6})
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.m_Fonts[i].GetFaceName().utf8_string(), "Arial");
        EXPECT_EQ(f.m_Fonts[i].GetWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(f.m_Fonts[i].GetStyle(), wxFONTSTYLE_ITALIC);
    }
}

} // namespace
