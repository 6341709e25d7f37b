// A one-connection HTTP server on 127.0.0.1 for the update check's tests.
#pragma once

#include <wx/string.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace TestSupport
{

// A one-connection HTTP server on 127.0.0.1 that the test starts itself. It
// answers with a status and a body (sent in two writes, split where asked),
// or stalls without answering. It gives up after a minute whatever happens
// and stops when destroyed.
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
        // Every wait ends with what the client does; this is only the cap.
        const int limitMs = 60000;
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
            std::string head =
                "HTTP/1.1 " + std::to_string(m_status) + (m_status == 200 ? " OK" : " Not Found") +
                "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(m_body.size()) +
                "\r\nConnection: close\r\n\r\n";
            Send(fd, head);
            size_t split = std::min(m_splitAt, m_body.size());
            Send(fd, m_body.substr(0, split));
            if (split < m_body.size())
            {
                // A pause between the two parts, as a network makes: the
                // client reads the body in two pieces whatever its length.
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

} // namespace TestSupport
