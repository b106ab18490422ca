#include "tests/library/support/RawClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/SendAll.h"

CRawClient::~CRawClient()
{
    Close();
}

bool CRawClient::Connect(uint16_t port)
{
    // Any earlier connection is dropped first, so a client can reconnect without leaking its old
    // descriptor.
    Close();
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return m_fd >= 0 && connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

void CRawClient::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool CRawClient::Send(const std::string& bytes)
{
    return SendAll(m_fd, bytes);
}

CRawClient::Reply CRawClient::Receive(std::chrono::milliseconds timeout)
{
    Reply reply;
    char buffer[32768];
    // The loop ends as soon as a 0x03 is anywhere in what has arrived. Bytes after it in the same
    // chunk stay in the reply.
    while (reply.bytes.find('\x03') == std::string::npos)
    {
        pollfd fd = {m_fd, POLLIN, 0};
        // The time-out applies to each wait, not to the whole reply. A peer that trickles data
        // more often than that can keep this loop going.
        const int ready = poll(&fd, 1, static_cast<int>(timeout.count()));
        if (ready == 0)
        {
            reply.timedOut = true;
            break;
        }
        // A failed poll counts as recv failing. It retries on EINTR and otherwise ends the reply
        // as if the peer had closed.
        const ssize_t n = ready < 0 ? -1 : recv(m_fd, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            reply.eof = true;
            break;
        }
        reply.bytes.append(buffer, static_cast<size_t>(n));
        ++reply.chunks;
    }
    return reply;
}

CRawClient::Reply CRawClient::Exchange(const std::string& request)
{
    // A failed send is reported in the shape of a closed connection, with no bytes, so callers
    // need only one check.
    if (!Send(request + '\x03'))
    {
        Reply failed;
        failed.eof = true;
        return failed;
    }
    return Receive();
}
