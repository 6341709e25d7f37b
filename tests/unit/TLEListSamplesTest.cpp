// Published element files (kept outside the repository, in the shared
// samples folder) read to the same lines as before, byte for byte. Only
// digests of the loaded lines are kept here; the tests run only when
// PELORIN_SAMPLES names the folder, and are skipped otherwise.
#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace TestSupport;

namespace
{

// Published catalogues cannot be shipped (their licences vary): these
// tests read them only from a folder named by PELORIN_SAMPLES.
wxString SamplesDir()
{
    const char* dir = std::getenv("PELORIN_SAMPLES");
    return dir && *dir ? wxString(dir) : wxString();
}

// FNV-1a over every record's three lines, each ended by a line feed.
std::uint64_t Digest(const TLEList& list)
{
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](const wxString& text) {
        const std::string bytes = text.utf8_string() + "\n";
        for (unsigned char c : bytes)
        {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    for (const TLEData& record : list)
    {
        add(record.name);
        add(record.line1);
        add(record.line2);
    }
    return hash;
}

struct Sample
{
    const char* file;
    std::size_t records;
    std::uint64_t digest;
};

// Every sample file, as it loaded before the two-line, white-space,
// day-of-year and field-check mends; those mends must not change a byte of
// these. The OMM files' line 1s then changed in their epoch only, now the
// nearest 1e-8 day (a step or two lower before); those digests were worked
// out from the lines given before, each epoch's columns and checksum
// replaced by the values computed from its text outside the program. After
// a deliberate change of lines, a failing entry prints its new digest.
const Sample kSamples[] = {
    {"tle/celestrak-active-2022-11.txt", 6789, 0x31caa66897b96351ull},
    {"tle/celestrak-geo-2026-05.tle", 574, 0x2c5399f53239fac6ull},
    {"tle/celestrak-starlink-2026-05.tle", 10395, 0x424f9070a6a9a7afull},
    {"tle/celestrak-supgp-starlink-2026-03.txt", 10100, 0xe17ff1ecd385a3b9ull},
    {"omm/ccsds-bluebook-ndm-g21-three-omm.xml", 3, 0xbacd606318e3f409ull},
    {"omm/celestrak-last-30-days-2023-11-pretty.json", 138, 0xa960311f8f70c4d4ull},
    {"omm/celestrak-last-30-days-2025-05.csv", 261, 0xb185617a08eb3786ull},
    {"omm/celestrak-last-30-days-2025-05.json", 261, 0xb185617a08eb3786ull},
    {"omm/celestrak-last-30-days-2025-05.xml", 261, 0x86ba664ff1d9c61cull},
    {"omm/ccsds-bluebook-ndm-g22-opm-omm-oem-ocm.xml", 1, 0xcc86f09121559675ull},
    {"tle/spacetrack-catalogue-2013-09-2line-crlf.txt", 8815, 0x9c86d4d69add44efull},
    {"tle/spacetrack-tle-latest-2021-10-2line.txt", 1096, 0x0dd4d935a78c533bull},
};

} // namespace

TEST(TLEListSamples, PublishedFilesGiveTheSameLines)
{
    const wxString dir = SamplesDir();
    if (dir.empty() || !wxFileName::DirExists(dir))
        GTEST_SKIP() << "no samples folder (PELORIN_SAMPLES) " << dir;
    for (const Sample& sample : kSamples)
    {
        SCOPED_TRACE(sample.file);
        const wxString path = dir + "/" + sample.file;
        if (!wxFileName::FileExists(path))
            continue;
        LogCapture log;
        TLEList list;
        EXPECT_TRUE(list.LoadFile(path)) << log.Dump();
        EXPECT_EQ(list.size(), sample.records);
        char shown[32];
        std::snprintf(shown, sizeof shown, "0x%016" PRIx64 "ull", Digest(list));
        EXPECT_EQ(Digest(list), sample.digest) << "now " << shown;
    }
}

// Space-Track's two-line files (no name lines) load every set, each named
// by its catalogue number; before, both failed on their first set.
TEST(TLEListSamples, TwoLineFilesLoadEverySet)
{
    const wxString dir = SamplesDir();
    if (dir.empty() || !wxFileName::DirExists(dir))
        GTEST_SKIP() << "no samples folder (PELORIN_SAMPLES) " << dir;
    const std::pair<const char*, std::size_t> files[] = {
        {"tle/spacetrack-catalogue-2013-09-2line-crlf.txt", 8815},
        {"tle/spacetrack-tle-latest-2021-10-2line.txt", 1096},
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.first);
        const wxString path = dir + "/" + f.first;
        if (!wxFileName::FileExists(path))
            continue;
        LogCapture log;
        TLEList list;
        EXPECT_TRUE(list.LoadFile(path)) << log.Dump();
        EXPECT_EQ(list.size(), f.second);
        for (const TLEData& record : list)
            ASSERT_EQ(record.name, record.line1.Mid(2, 5).Trim(false));
    }
}
