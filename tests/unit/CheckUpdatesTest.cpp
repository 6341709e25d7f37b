/*
 * Checks how a program's version is found in a downloaded list, and how a found name, a missing
 * name and a failed transfer are told apart. Parsing is tried on plain strings, while the network
 * cases start a LoopbackServer, point the URL at it and compare the result, the version text and
 * the captured log. The server has to be running before its address is asked for, and a LogCapture
 * has to exist before the call whose messages it counts.
 */
#include "Common/CheckUpdatesCurl.h"
#include "Common/EasyCurl.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TestSupport;

namespace
{

// Keeps both time limits to a few seconds, so that a hung transfer fails a test rather than
// blocking the run.
CheckUpdates::Options Loopback(const wxString& url)
{
    CheckUpdates::Options options;
    options.url = url;
    options.connectTimeoutMs = 2000;
    options.totalTimeoutMs = 3000;
    return options;
}

// Proxies from the environment never see loopback tests.
class CheckUpdatesNet : public testing::Test
{
protected:
    // Both spellings are set because libcurl reads either one, and "*" turns proxies off for all
    // hosts. As members of the fixture they are in place before a test body starts its server.
    ScopedEnv m_noProxy{"no_proxy", "*"};
    ScopedEnv m_noProxyUpper{"NO_PROXY", "*"};
};

} // namespace

TEST(CheckUpdates, VersionIsTakenFromTheNamesLine)
{
    // The value runs from the comma after the name to the end of the line, so a further comma
    // stays in it ("1.6,beta"). Quotes around it are removed, doubled ones inside become single,
    // and a quoted value may span lines. A value of nothing but commas and blanks counts as not
    // found.
    struct Case
    {
        const char* list;
        const char* expected; // null: not found
    } cases[] = {
        {"Pelorin, 1.6\r\n", "1.6"},
        {"Pelorin,\"1.6\"\r\n", "1.6"},
        {"Pelorin, 1.6,beta\r\n", "1.6,beta"},
        {"Other, 3.0\r\nPelorin, 1.6\r\nLast, 2.2\r\n", "1.6"},
        {"MyPelorinTool, 2.0\r\nPelorin, 1.6\r\n", "2.0"}, // first occurrence, inside a word
        {"Pelorin, \"1.6 \"\"rc\"\"\"\r\n", "1.6 \"rc\""},
        {"Pelorin, \"1.6\nsecond line\"\r\n", "1.6\nsecond line"},
        {"Pelorin, 1.6", "1.6"},
        {"Other, 3.0\r\n", nullptr},
        {"Pelorin, , \t\r\n", nullptr},
        {"Pelorin", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::string(c.list)));
        wxString version = "untouched";
        bool found = CheckUpdates::ParseVersion(c.list, "Pelorin", version);
        EXPECT_EQ(found, c.expected != nullptr);
        EXPECT_EQ(version, c.expected ? wxString(c.expected) : wxString("untouched"));
    }
}

TEST(CheckUpdates, DefaultServerIsHttpsAndNoUpdatesMessage)
{
    EXPECT_TRUE(wxString(CheckUpdates::DefaultUrl).StartsWith("https://"));
    EXPECT_TRUE(wxString(CheckUpdates::DefaultUrl).EndsWith("/soft/versions.txt"));
    LogCapture log;
    LogNoUpdatesFound();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, wxLOG_Message);
    EXPECT_EQ(log.Entries()[0].text, "No updates found.");
}

TEST_F(CheckUpdatesNet, ListIsFetchedAndDecodedWhole)
{
    // "é" in UTF-8 is split between the two writes of the server.
    const std::string body = "Tool, 2.0\r\nPelorin, 1.6 caf\xC3\xA9\r\n";
    // The split lies one past C3, so the first write ends in the middle of the two-byte é and the
    // second begins with A9. Decoding each piece by itself would spoil the letter.
    LoopbackServer server(LoopbackServer::Answer, 200, body, body.find('\xC3') + 1);
    ASSERT_NE(server.Port(), 0);
    LogCapture log;
    wxString version;
    EXPECT_EQ(CheckUpdates::GetVersion("Pelorin", version, Loopback(server.Url())),
              CheckUpdates::Result::Found);
    EXPECT_EQ(version, wxString::FromUTF8("1.6 caf\xC3\xA9"));
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
}

TEST_F(CheckUpdatesNet, RequestAsksForTheListWithTheUserAgent)
{
    LoopbackServer server(LoopbackServer::Answer, 200, "Pelorin, 1.6\r\n");
    EasyCurl curl("Mozilla/5.0");
    wxString text;
    EXPECT_EQ(curl.Get(server.Url(), text), 0);
    EXPECT_EQ(text, "Pelorin, 1.6\r\n");
    EXPECT_EQ(curl.responseCode, 200);
    // The client can have its answer before the server has made the request text available, so
    // reading it at once could give an empty string.
    Waits::Until([&] { return !server.Request().empty(); }, "the server to finish the exchange");
    std::string request = server.Request();
    EXPECT_EQ(request.rfind("GET /soft/versions.txt HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: Mozilla/5.0\r\n"), std::string::npos) << request;
}

TEST_F(CheckUpdatesNet, Windows1252ListIsDecoded)
{
    LoopbackServer server(LoopbackServer::Answer, 200, "Pelorin, 1.6 caf\xE9\r\n");
    wxString version;
    EXPECT_EQ(CheckUpdates::GetVersion("Pelorin", version, Loopback(server.Url())),
              CheckUpdates::Result::Found);
    EXPECT_EQ(version, wxString::FromUTF8("1.6 caf\xC3\xA9"));
}

TEST_F(CheckUpdatesNet, FailuresLogTwoErrorsAndLeaveTheVersion)
{
    // Before: a 404 page counted as the list, and a stalled server held the window for ever.
    struct Case
    {
        // The 404 body lists Pelorin with 9.9, so parsing an error page would show up as a changed
        // version. The long body passes the size limit by ten bytes.
        const char* name;
        LoopbackServer::Mode mode;
        int status;
        std::string body;
        bool closedPort;
        const char* firstMessage;
    } cases[] = {
        {"404", LoopbackServer::Answer, 404, "Pelorin, 9.9\r\n", false, "404"},
        {"stall", LoopbackServer::Stall, 0, "", false, "Timeout"},
        {"closed port", LoopbackServer::Answer, 200, "", true, "connect"},
        {"too long", LoopbackServer::Answer, 200, std::string(EasyCurl::MaxBodyBytes + 10, 'x'),
         false, "longer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString url;
        std::unique_ptr<LoopbackServer> server;
        if (c.closedPort)
        {
            // A port that was just free and has no listener any more.
            LoopbackServer probe(LoopbackServer::Stall);
            // The probe is destroyed at the end of this block, which closes its port before
            // GetVersion tries to connect.
            url = wxString::Format("http://127.0.0.1:%d/soft/versions.txt", probe.Port());
        }
        else
        {
            server.reset(new LoopbackServer(c.mode, c.status, c.body));
            url = server->Url();
        }
        CheckUpdates::Options options = Loopback(url);
        options.totalTimeoutMs = 400;
        LogCapture log;
        wxString version = "untouched";
        // Before, a failed transfer gave the same false as a name the list lacks.
        EXPECT_EQ(CheckUpdates::GetVersion("Pelorin", version, options),
                  CheckUpdates::Result::TransferFailed);
        EXPECT_EQ(version, "untouched");
        // The first error gives the cause and the second the URL. The total of two entries rules
        // out messages at other levels.
        std::vector<LogEntry> errors = log.AtLevel(wxLOG_Error);
        ASSERT_EQ(errors.size(), 2u) << log.Dump();
        EXPECT_EQ(log.Entries().size(), 2u) << log.Dump();
        EXPECT_TRUE(errors[0].text.Lower().Contains(wxString(c.firstMessage).Lower()))
            << errors[0].text;
        EXPECT_EQ(errors[1].text, "Network Error!\n\nURL:\n" + url);
        for (const LogEntry& e : errors)
        {
            EXPECT_EQ(e.file, "Common/CheckUpdatesCurl");
            EXPECT_EQ(e.function, "CheckUpdates::GetVersion");
        }
    }
}

TEST_F(CheckUpdatesNet, AListWithoutTheNameIsNotListedAndLogsNothing)
{
    LoopbackServer server(LoopbackServer::Answer, 200, "Other, 3.0\r\n");
    LogCapture log;
    wxString version = "untouched";
    EXPECT_EQ(CheckUpdates::GetVersion("Pelorin", version, Loopback(server.Url())),
              CheckUpdates::Result::NotListed);
    EXPECT_EQ(version, "untouched");
    EXPECT_TRUE(log.Entries().empty()) << log.Dump();
}
