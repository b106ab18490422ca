#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// A minimal blocking TCP client on 127.0.0.1 for the self-tests of the test peers.
class CRawClient
{
public:
    struct Reply
    {
        std::string bytes;
        int chunks = 0;        // recv() calls that returned data
        bool eof = false;      // the peer closed the connection
        bool timedOut = false; // nothing more arrived within the time-out
    };

    CRawClient() = default;
    ~CRawClient();
    CRawClient(const CRawClient&) = delete;
    CRawClient& operator=(const CRawClient&) = delete;

    [[nodiscard]] bool Connect(uint16_t port);
    void Close();
    // Sends the bytes as they are (append the 0x03 yourself).
    [[nodiscard]] bool Send(const std::string& bytes);
    // Receives until a 0x03 arrives, the peer closes, or the time-out passes without data.
    Reply Receive(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    // Send(request + 0x03), then Receive().
    Reply Exchange(const std::string& request);

private:
    int m_fd = -1;
};
