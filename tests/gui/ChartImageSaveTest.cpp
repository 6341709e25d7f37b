// File > Save Image through symbolic links and with flushes that fail: the
// chart image goes through the same staged file as every other writer. The
// system's fsync is made to fail by a definition of its own in this test
// program (tests/support/FailingFsync.h).
#include "Pelorin/MainFrame.h"
#include "tests/gui/DialogAnswers.h"
#include "tests/support/FailingFsync.h"
#include "tests/support/LinkedTargets.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <unistd.h>

#include <string>
#include <vector>

using namespace TestSupport;

namespace
{
class ChartImageSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new MainFrame;
        m_frame->Show();
        Waits::Shown(*m_frame);
        m_frame->m_LastPath = m_dir.Path();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        Waits::Gone(m_frame);
    }

    // File > Save Image to path; the overwrite question, when the file is
    // there, answered with Yes. The dialog opens in path's folder: GTK's
    // chooser moves to another folder only as its main loop runs.
    void SaveImage(const wxString& path, bool asked)
    {
        m_frame->m_LastPath = wxFileName(path).GetPath();
        wxCommandEvent event(wxEVT_MENU, ID_SAVE_IMAGE);
        if (asked)
        {
            wxTEST_DIALOG(m_frame->ProcessWindowEvent(event), AnswerFile(path),
                          AnswerMessage(wxID_YES));
        }
        else
        {
            wxTEST_DIALOG(m_frame->ProcessWindowEvent(event), AnswerFile(path));
        }
        Waits::Queued();
    }

    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    TempDir m_dir;
    MainFrame* m_frame = nullptr;
};

bool IsPng(const wxString& path)
{
    return ReadFile(path).compare(0, 4, "\x89PNG") == 0;
}
} // namespace

// Before, the rename put a plain file in the link's place.
TEST_F(ChartImageSaveTest, AnImageSavedThroughLinksGoesToTheirTargetAndTheLinksStay)
{
    const std::vector<LinkedTarget> targets = MakeLinkedTargets(m_dir, "chart.png", "old");
    ASSERT_FALSE(targets.empty()) << "the links could not be made";
    for (const LinkedTarget& t : targets)
    {
        SCOPED_TRACE(t.kind);
        LogCapture log;
        SaveImage(t.path, t.targetExisted);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
        EXPECT_EQ(LinksChanged(t), "");
        EXPECT_TRUE(IsPng(t.target)) << "the target holds no new picture";
    }
}

TEST_F(ChartImageSaveTest, LinksThatLoopAndFifosAreRefusedAndNothingIsWritten)
{
    const std::vector<LinkedTarget> targets = MakeRefusedTargets(m_dir, "chart.png");
    ASSERT_FALSE(targets.empty()) << "the links or FIFOs could not be made";
    for (const LinkedTarget& t : targets)
    {
        SCOPED_TRACE(t.kind);
        const std::vector<std::string> before = Listing(m_dir.Path().utf8_string());
        LogCapture log;
        SaveImage(t.path, false);
        // The image writer's one message for a file it cannot write.
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        EXPECT_EQ(log.AtLevel(wxLOG_Error)[0].text, "Error Writing to File:\n" + t.path);
        EXPECT_EQ(LinksChanged(t), "");
        if (!t.target.empty())
        {
            EXPECT_TRUE(IsFifo(t.target));
        }
        EXPECT_EQ(Listing(m_dir.Path().utf8_string()), before) << "something was written";
    }
}

TEST_F(ChartImageSaveTest, AFailedFlushIsAFailedSave)
{
    for (const auto& c : kFlushCases)
    {
        SCOPED_TRACE(c.what);
        const wxString folder = m_dir.File(wxString::Format("case-%d", int(c.mode)));
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0777));
        const wxString path = folder + "/chart.png";
        ASSERT_TRUE(WriteFile(path, "older picture"));
        LogCapture log;
        {
            ScopedFsync failing(c.mode);
            SaveImage(path, true);
        }
        if (c.saved)
        {
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
        }
        else
        {
            ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
            EXPECT_EQ(log.AtLevel(wxLOG_Error)[0].text, "Error Writing to File:\n" + path);
        }
        EXPECT_EQ(ReadFile(path) == "older picture", c.oldKept);
        EXPECT_EQ(Listing(folder.utf8_string()).size(), 1u) << "a temporary file was left";
    }
}
