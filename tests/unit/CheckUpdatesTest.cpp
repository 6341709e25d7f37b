#include "Common/CheckUpdatesCurl.h"
#include "Common/EasyCurl.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace TestSupport;

namespace
{

// A one-connection HTTP server on 127.0.0.1 that the test starts itself. It
// answers with a status and a body (sent in two writes, split where asked),
// or stalls without answering. It gives up after a few seconds whatever
// happens and stops when destroyed.
class LoopbackServer
{
public:
    enum Mode
    {
        Answer,
        Stall
    };

    LoopbackServer(Mode mode, int status = 200, std::string body = std::string(),
                   size_t splitAt = std::string::npos)
        : m_mode(mode), m_status(status), m_body(std::move(body)), m_splitAt(splitAt)
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(m_listen, 1) != 0 ||
            getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    ~LoopbackServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            close(m_listen);
    }

    int Port() const { return m_port; }
    wxString Url() const
    {
        return wxString::Format("http://127.0.0.1:%d/soft/versions.txt", m_port);
    }
    // The request the server read, once it has answered.
    std::string Request() const { return m_done ? m_request : std::string(); }

private:
    // Waits for the socket to be ready, in short slices so a stop is seen.
    bool WaitReadable(int fd, int totalMs)
    {
        for (int waited = 0; waited < totalMs && !m_stop; waited += 50)
        {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) > 0)
                return true;
        }
        return false;
    }

    void Serve()
    {
        const int limitMs = 5000;
        if (!WaitReadable(m_listen, limitMs))
            return;
        int fd = accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            return;
        std::string request;
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(fd, limitMs))
        {
            ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
        }
        m_request = request;
        if (m_mode == Stall)
            WaitReadable(fd, limitMs); // until the client gives up (or the limit)
        else
        {
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::string head = "HTTP/1.1 " + std::to_string(m_status) +
                               (m_status == 200 ? " OK" : " Not Found") +
                               "\r\nContent-Type: text/plain\r\nContent-Length: " +
                               std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n";
            Send(fd, head);
            size_t split = std::min(m_splitAt, m_body.size());
            Send(fd, m_body.substr(0, split));
            if (split < m_body.size())
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                Send(fd, m_body.substr(split));
            }
            shutdown(fd, SHUT_WR);
            WaitReadable(fd, 1000);
        }
        close(fd);
        m_done = true;
    }

    static void Send(int fd, const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size())
        {
            ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }

    Mode m_mode;
    int m_status;
    std::string m_body;
    size_t m_splitAt;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::string m_request;
};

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
    ScopedEnv m_noProxy{"no_proxy", "*"};
    ScopedEnv m_noProxyUpper{"NO_PROXY", "*"};
};

} // namespace

TEST(CheckUpdates, VersionIsTakenFromTheNamesLine)
{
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
    LoopbackServer server(LoopbackServer::Answer, 200, body, body.find('\xC3') + 1);
    ASSERT_NE(server.Port(), 0);
    LogCapture log;
    wxString version;
    EXPECT_TRUE(CheckUpdates::GetVersion("Pelorin", version, Loopback(server.Url())));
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
    for (int i = 0; i < 100 && server.Request().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string request = server.Request();
    EXPECT_EQ(request.rfind("GET /soft/versions.txt HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: Mozilla/5.0\r\n"), std::string::npos) << request;
}

TEST_F(CheckUpdatesNet, Windows1252ListIsDecoded)
{
    LoopbackServer server(LoopbackServer::Answer, 200, "Pelorin, 1.6 caf\xE9\r\n");
    wxString version;
    EXPECT_TRUE(CheckUpdates::GetVersion("Pelorin", version, Loopback(server.Url())));
    EXPECT_EQ(version, wxString::FromUTF8("1.6 caf\xC3\xA9"));
}

TEST_F(CheckUpdatesNet, FailuresLogTwoErrorsAndLeaveTheVersion)
{
    // Before: a 404 page counted as the list, and a stalled server held the window for ever.
    struct Case
    {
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
        EXPECT_FALSE(CheckUpdates::GetVersion("Pelorin", version, options));
        EXPECT_EQ(version, "untouched");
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
