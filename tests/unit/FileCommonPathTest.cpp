// Path parts, the default folder, numbered names, the write check and the
// standard file messages of qzFileCommon.
#include "Common/Platform.h"
#include "Common/zwxFileCommon.h"
#include "tests/support/LinkedTargets.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filefn.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using namespace TestSupport;

namespace
{

// The split works on the text of the path; the test creates none of these folders. A bare name
// gives an empty folder, not the current one, and a file in the root keeps "/" as its folder.
TEST(FilePaths, FolderNameAndExtension)
{
    EXPECT_EQ(qzFileCommon::GetFolder("sats.tle"), "");
    EXPECT_EQ(qzFileCommon::GetFullName("sats.tle"), "sats.tle");
    EXPECT_EQ(qzFileCommon::GetFolder("/data/sats.tle"), "/data");
    EXPECT_EQ(qzFileCommon::GetFullName("/data/sats.tle"), "sats.tle");
    EXPECT_EQ(qzFileCommon::GetFolder("/sats.tle"), "/");
    // "x" and the ".." after it cancel out and "." is dropped, which leaves /d/my.data. The last
    // part is taken as the file name although it has no extension.
    EXPECT_EQ(qzFileCommon::GetFolder("/d/x/../my.data/./sats"), "/d/my.data");
    // A ".." at the root has nothing to go up to, so the result stays at the root.
    EXPECT_EQ(qzFileCommon::GetFolder("/../sats.tle"), "/");

    // Only a dot in the last path part counts, so the one in "my.data" gives no extension. The
    // case of the extension is kept, as the next check shows.
    EXPECT_EQ(qzFileCommon::GetExtension("/my.data/sats"), "");
    EXPECT_EQ(qzFileCommon::GetExtension("/data/SATS.TLE"), "TLE");
    EXPECT_EQ(qzFileCommon::GetExtension("sats.json"), "json");
    EXPECT_EQ(qzFileCommon::GetExtension("sats"), "");
}

TEST(FilePaths, EnvironmentVariablesAreExpanded)
{
    // Both spellings, with and without braces, have to be expanded; the variable must stay set
    // until the last check, so env lives to the end of the test.
    ScopedEnv env("PELORIN_TEST_DIR", "/srv/elements");
    EXPECT_EQ(qzFileCommon::GetFolder("$PELORIN_TEST_DIR/sats.tle"), "/srv/elements");
    EXPECT_EQ(qzFileCommon::GetFolder("${PELORIN_TEST_DIR}/a/sats.tle"), "/srv/elements/a");
}

// A relative path that names a folder is completed with the current directory, unlike the bare
// "sats.tle" above, whose folder is empty.
TEST(FilePaths, RelativeFolderIsMadeAbsolute)
{
    EXPECT_EQ(qzFileCommon::GetFolder("sub/sats.tle"), wxGetCwd() + "/sub");
}

TEST(FilePaths, RemoveExtension)
{
    // Only the last extension goes, so "/d/x.y.tle" keeps ".y", but dots left at the end go with
    // it: "sats..tle" gives "sats". A name that is nothing but a dot and letters stays whole, and
    // a dot in a folder name is not touched.
    const std::pair<const char*, const char*> cases[] = {
        {"sats.tle", "sats"},       {"sats..tle", "sats"},          {".tle", ".tle"},
        {"/data.old/sats", "/data.old/sats"}, {"sats", "sats"},   {"/d/x.y.tle", "/d/x.y"},
        {"a.", "a"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(qzFileCommon::RemoveExtension(c.first), c.second);
    }
}

// Points HOME at an empty temporary folder and gives XDG_DOCUMENTS_DIR no value, so the results do
// not depend on the account that runs the tests. home must be declared before homeEnv, whose
// initialiser reads its path.
class DefaultFolderTest : public ::testing::Test
{
protected:
    TempDir home;
    ScopedEnv homeEnv{"HOME", home.Path().utf8_str()};
    ScopedEnv xdgDocs{"XDG_DOCUMENTS_DIR", nullptr};
};

TEST_F(DefaultFolderTest, FallsBackToTheDocumentsFolder)
{
    // Asked for under the changed environment, so the expected value follows the fixture's HOME.
    const wxString documents = Platform::DocumentsFolder();
    // The last path exists only as far as "/", and "/" alone is not accepted as a nearest folder,
    // so it falls back just as "/" and "/home" do.
    for (const char* path : {"", "/", "/home", "relative/folder", "/no/such/drive/at/all"})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(qzFileCommon::DefaultFolder(path), documents);
    }
}

// Needs a running toolkit application object, since the subfolder's name is read from it.
TEST_F(DefaultFolderTest, PrefersTheApplicationSubfolderWhenItExists)
{
    const wxString documents = Platform::DocumentsFolder();
    // the toolkit's application name ("Pelorin" in the program)
    const wxString app = documents + "/" + wxAppConsole::GetInstance()->GetAppName();
    // The documents folder itself may not exist in the fresh home, so the full flag creates the
    // missing parents too.
    ASSERT_TRUE(wxFileName::Mkdir(app, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    EXPECT_EQ(qzFileCommon::DefaultFolder(""), app);
    wxFileName::Rmdir(app);
}

TEST_F(DefaultFolderTest, GivesTheNearestExistingFolder)
{
    TempDir dir;
    ASSERT_TRUE(wxMkdir(dir.File("charts")));
    // Two levels are missing here: the search goes up past "deeper" and "new" and stops at
    // "charts". A trailing slash, as in the last check, does not appear in the result.
    EXPECT_EQ(qzFileCommon::DefaultFolder(dir.File("charts/new/deeper")), dir.File("charts"));
    EXPECT_EQ(qzFileCommon::DefaultFolder(dir.File("charts")), dir.File("charts"));
    EXPECT_EQ(qzFileCommon::DefaultFolder(dir.File("charts/")), dir.File("charts"));
}

TEST(NumberedFileName, TakesTheFirstFreeNumber)
{
    TempDir dir;
    // The function changes its argument in place; a name not yet in use comes back as it was,
    // without a number.
    wxFileName free(dir.File("new.tle"));
    EXPECT_TRUE(qzFileCommon::NumberedFileName(free));
    EXPECT_EQ(free.GetFullPath(), dir.File("new.tle"));

    ASSERT_TRUE(WriteFile(dir.File("sats.tle"), "x"));
    ASSERT_TRUE(WriteFile(dir.File("sats(1).tle"), "x"));
    // The plain name and number 1 are taken, so the result is number 2, put between the name and
    // the extension.
    wxFileName taken(dir.File("sats.tle"));
    EXPECT_TRUE(qzFileCommon::NumberedFileName(taken));
    EXPECT_EQ(taken.GetFullPath(), dir.File("sats(2).tle"));
}

TEST(NumberedFileName, FailsWhenAllNumbersAreTaken)
{
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir.File("s.tle"), "x"));
    // With the plain name this takes 10,000 names, the whole range that is tried. One file fewer
    // would leave a free number and the call would succeed.
    for (int i = 1; i <= 9999; ++i)
        ASSERT_TRUE(WriteFile(dir.File(wxString::Format("s(%i).tle", i)), ""));
    wxFileName file(dir.File("s.tle"));
    EXPECT_FALSE(qzFileCommon::NumberedFileName(file));
    // On failure the caller's name is left as given, not at the last number tried.
    EXPECT_EQ(file.GetFullPath(), dir.File("s.tle"));
}

TEST(CanWriteFile, ChecksFolderAndPermissions)
{
    TempDir dir;
    {
        // Each block has a capture of its own, so messages of one check cannot count in the next.
        LogCapture log;
        EXPECT_TRUE(qzFileCommon::CanWriteFile(wxFileName(dir.File("out.tle"))));
        EXPECT_EQ(log.Entries().size(), 0u);
    }
    {
        LogCapture log;
        EXPECT_FALSE(qzFileCommon::CanWriteFile(wxFileName(dir.File("missing/out.tle"))));
        ASSERT_EQ(log.Count(wxLOG_Error), 1);
        // The message says the folder is missing but shows the full path of the file.
        EXPECT_EQ(log.Entries()[0].text,
                  "Error - folder does not exist:\n" + dir.File("missing/out.tle") + "\n");
        EXPECT_EQ(log.Entries()[0].function, "qzFileCommon::CanWriteFile");
        EXPECT_EQ(log.Entries()[0].file, "Common/zwxFileCommon");
    }
    // Before, these cases were skipped when the tests ran as root, as in CI.
    ASSERT_TRUE(wxMkdir(dir.File("locked")));
    // The child runs as a user without privileges and must be able to enter this folder and create
    // files in it; otherwise the "new.tle" case would be refused too.
    chmod(dir.Path().fn_str(), 0777);
    // Readable and searchable but not writable, so only the missing write permission can be the
    // reason for the refusal.
    chmod(dir.File("locked").fn_str(), 0555);
    ASSERT_TRUE(WriteFile(dir.File("ro.tle"), "x"));
    chmod(dir.File("ro.tle").fn_str(), 0444);
    // Each check is one bit of the child's status.
    const int failed = RunUnprivileged(
        [&dir]
        {
            // A failed expectation inside the child would not reach this process, so the outcome
            // travels in the returned bits: 5, for example, means that the first and third checks
            // failed.
            int bits = 0;
            {
                LogCapture log;
                if (qzFileCommon::CanWriteFile(wxFileName(dir.File("locked/out.tle"))) ||
                    !log.Contains(wxLOG_Error, "Error - no write permission on this folder:\n"))
                    bits |= 1;
            }
            {
                LogCapture log;
                if (qzFileCommon::CanWriteFile(wxFileName(dir.File("ro.tle"))) ||
                    !log.Contains(wxLOG_Error,
                                  "Error - File is in use, or you do not have write permission:\n"))
                    bits |= 2;
            }
            {
                LogCapture log;
                // The counterpart of the two refusals: it shows that the child can be granted
                // access at all.
                if (!qzFileCommon::CanWriteFile(wxFileName(dir.File("new.tle"))) ||
                    !log.Entries().empty())
                    bits |= 4;
            }
            return bits;
        });
    EXPECT_EQ(failed & 1, 0) << "a folder without write permission was accepted";
    EXPECT_EQ(failed & 2, 0) << "a read-only file was accepted";
    EXPECT_EQ(failed & 4, 0) << "a writable folder was refused";
    // -1 has all bits set, so the three checks above fail as well when the child did not run; this
    // message tells that case apart.
    EXPECT_NE(failed, -1) << "the unprivileged child could not run";
    chmod(dir.File("locked").fn_str(), 0755);
}

// Before, the check looked at the folder of the name given, not at the one
// the save writes in: a link in a folder the user may not write, to a file
// in one he may, was refused, and a link to a file in a folder he may not
// write passed, to fail later.
TEST(CanWriteFile, LooksAtTheFolderAndFileTheLinksEndAt)
{
    TempDir dir;
    // Lets other users pass through to the linked files without write permission on this folder.
    ASSERT_EQ(chmod(dir.Path().fn_str(), 0755), 0);
    const std::vector<LinkedTarget> saved = MakeLinkedTargets(dir, "saved.tle", "old");
    const std::vector<LinkedTarget> refused = MakeLinkedTargets(dir, "refused.tle", "old");
    // With an empty list the loops below would check nothing and the test would pass.
    ASSERT_FALSE(saved.empty() || refused.empty()) << "the links could not be made";
    // The two sets are opposites: for "saved.tle" the folders of the links are locked, for
    // "refused.tle" those of the targets. Locking comes after the links are made, as it would
    // hinder creating them.
    const LockedFolder linksLocked(dir, "saved.tle", LockedFolder::Links);
    const LockedFolder targetsLocked(dir, "refused.tle", LockedFolder::Targets);
    ASSERT_TRUE(linksLocked.Ok() && targetsLocked.Ok()) << "the folders could not be locked";
    // Bit i of each: the check of case i gave the wrong answer or message.
    const int wronglyRefused = RunUnprivileged(
        [&saved]
        {
            int bits = 0;
            for (std::size_t i = 0; i < saved.size(); ++i)
            {
                LogCapture log;
                if (!qzFileCommon::CanWriteFile(wxFileName(saved[i].path)) ||
                    !log.Entries().empty())
                    bits |= 1 << i;
            }
            return bits;
        });
    const int wronglyPassed = RunUnprivileged(
        [&refused]
        {
            int bits = 0;
            for (std::size_t i = 0; i < refused.size(); ++i)
            {
                LogCapture log;
                // The message names the folder that may not be written.
                if (qzFileCommon::CanWriteFile(wxFileName(refused[i].path)) ||
                    log.Count(wxLOG_Error) != 1 ||
                    !NamesFile(log.AtLevel(wxLOG_Error)[0].text,
                               "Error - no write permission on this folder:\n", refused[i].target))
                    bits |= 1 << i;
            }
            return bits;
        });
    // Must come before the bits are read: -1 would report every case as wrong.
    ASSERT_NE(wronglyRefused, -1) << "the unprivileged child could not run";
    ASSERT_NE(wronglyPassed, -1) << "the unprivileged child could not run";
    // One index serves both lists, which the same helper built, so bit i stands for the same
    // position in each.
    for (std::size_t i = 0; i < saved.size(); ++i)
    {
        EXPECT_EQ(wronglyRefused & (1 << i), 0)
            << saved[i].kind << " in a read-only folder, to a writable one, was refused";
        EXPECT_EQ(wronglyPassed & (1 << i), 0)
            << refused[i].kind << " to a read-only folder was not refused with its message";
    }
}

TEST(FileMessages, UseTheStandardTexts)
{
    struct Case
    {
        // The message functions share this signature, which lets one loop run them all. The name
        // field serves both as the trace and as the function name expected in the log.
        void (*function)(wxString);
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {qzFileCommon::OpenFailedMessage, "Error - Failed to open file:\n/x/a.tle",
         "qzFileCommon::OpenFailedMessage"},
        {qzFileCommon::FileNotFoundMessage, "Error - File not found:\n/x/a.tle",
         "qzFileCommon::FileNotFoundMessage"},
        {qzFileCommon::FileWriteErrorMessage, "Error Writing to File:\n/x/a.tle",
         "qzFileCommon::FileWriteErrorMessage"},
        {qzFileCommon::FileReadErrorMessage, "Error Reading from File:\n/x/a.tle",
         "qzFileCommon::FileReadErrorMessage"},
        {qzFileCommon::DefaultViewerFailMessage, "Failed to open file in default viewer:\n/x/a.tle",
         "qzFileCommon::DefaultViewerFailMessage"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.function("/x/a.tle");
        // Stops this test if there is not exactly one error, before the first entry is read.
        ASSERT_EQ(log.Count(wxLOG_Error), 1);
        EXPECT_EQ(log.Entries()[0].text, c.text);
        EXPECT_EQ(log.Entries()[0].function, c.name);
    }
}

} // namespace
