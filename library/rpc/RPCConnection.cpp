/*
 * Frames the GUI RPC byte stream over one IPv4 TCP socket. Open creates the socket, sets its
 * receive timeout, resolves the name and connects. SendRequest then writes one UTF-8 request ended
 * by 0x03, and ReceiveReply reads and decodes until it finds a 0x03 that follows the closing root
 * element. Both use the single m_bytes buffer, so exchanges must not overlap. Any sign that the
 * stream no longer pairs one reply with one request closes the connection through GoOutOfStep.
 */
#include "library/rpc/RPCConnection.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <wx/strconv.h>

#include "library/client/LibraryTiming.h"
#include "library/xml/Utf16.h"

namespace
{
// This ends each request; in a reply it counts as the end only after the closing root tag (see
// IsEndMark).
constexpr char TERMINATOR = '\x03';

constexpr std::u16string_view ROOT_START = u"<boinc_gui_rpc_reply";
constexpr std::u16string_view ROOT_END = u"</boinc_gui_rpc_reply>";

// Only these two spellings skip the lookup; any other name goes to getaddrinfo.
bool IsLoopbackName(const wxString& hostName)
{
    return hostName == wxS("localhost") || hostName == wxS("127.0.0.1");
}

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// True when the text before the U+0003 at its end closes the reply's root element: the reply's end mark. Other
// U+0003 belong to the reply's text.
bool IsEndMark(std::u16string_view text)
{
    // The text always ends with the U+0003 under test, so its size is at least 1. For example,
    // "…</boinc_gui_rpc_reply>\r\n" followed by U+0003 steps end back over "\r\n" and then
    // compares the 22 units before it.
    size_t end = text.size() - 1;
    while (end > 0 && IsSpace(text[end - 1]))
        --end;
    // The length test keeps substr from starting before the text.
    return end >= ROOT_END.size() && text.substr(end - ROOT_END.size(), ROOT_END.size()) == ROOT_END;
}

// True when the reply begins with its root element, after whitespace and an XML declaration.
bool OpensRoot(std::u16string_view text)
{
    size_t at = 0;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    if (text.substr(at, 2) == u"<?")
    {
        // An unclosed declaration means no root can follow, so the reply is refused.
        at = text.find(u"?>", at);
        if (at == std::u16string_view::npos)
            return false;
        for (at += 2; at < text.size() && IsSpace(text[at]);)
            ++at;
    }
    // The name must be followed by '>' or whitespace, so a longer name that shares the prefix does
    // not match, and neither does a text that ends right after the name.
    const size_t after = at + ROOT_START.size();
    return text.substr(at, ROOT_START.size()) == ROOT_START && after < text.size() &&
           (text[after] == u'>' || IsSpace(text[after]));
}
} // namespace

CRPCConnection::CRPCConnection(int index) : m_index(index) {}

CRPCConnection::~CRPCConnection()
{
    Close();
}

bool CRPCConnection::Open(const wxString& hostName, int32_t port)
{
    Close();

    // SOCK_CLOEXEC keeps the descriptor out of child processes.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        m_systemError = errno;
        m_status = SocketStatus::CreateFailed;
        return false;
    }
    {
        // Checked and stored under m_socketLock: a ShutDown that ran first makes Open refuse the
        // socket, and one that runs later sees the socket and can shut it down.
        wxCriticalSectionLocker lock(m_socketLock);
        if (m_shutDown)
        {
            close(fd);
            m_status = SocketStatus::Failed;
            return false;
        }
        m_socket = fd;
    }

    // For example, 2500 ms gives tv_sec 2 and tv_usec 500000. A recv that waits longer returns an
    // error, which ReceiveReply reports as a socket error.
    const int timeoutMs = CLibraryTiming::Get().receiveTimeoutMs;
    timeval timeout{};
    timeout.tv_sec = timeoutMs / 1000;
    timeout.tv_usec = (timeoutMs % 1000) * 1000;
    setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));

    // Resolve sets m_status itself; a zero system error matches the header's rule for names that
    // do not resolve.
    if (!Resolve(hostName, port))
    {
        m_systemError = 0;
        CloseSocket();
        return false;
    }

    // m_open is still false on these failure paths, and Close would then do nothing, so
    // CloseSocket is called directly.
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&m_address), sizeof(m_address)) != 0)
    {
        m_systemError = errno;
        m_status = errno == ETIMEDOUT ? SocketStatus::TimedOut : SocketStatus::Failed;
        CloseSocket();
        return false;
    }

    m_open = true;
    m_status = SocketStatus::Ok;
    return true;
}

bool CRPCConnection::Resolve(const wxString& hostName, int32_t port)
{
    if (port == 0)
    {
        m_status = SocketStatus::InvalidPort;
        return false;
    }

    m_address = sockaddr_in{};
    m_address.sin_family = AF_INET;
    m_address.sin_port = htons(static_cast<uint16_t>(port));
    if (IsLoopbackName(hostName))
    {
        m_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return true;
    }

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The name goes to getaddrinfo in the C library's multibyte encoding; a name that cannot be
    // converted counts as unresolved.
    const wxCharBuffer name = hostName.mb_str(wxConvLibc);
    if (!name.data() || getaddrinfo(name.data(), nullptr, &hints, &found) != 0 || !found)
    {
        m_status = SocketStatus::Unresolved;
        return false;
    }
    // Only the first IPv4 address found is used, and it is copied before the list is freed.
    m_address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

void CRPCConnection::Close()
{
    // Because of this guard, a second Close, or the destructor's call after a Close, does nothing.
    if (!m_open)
        return;
    CloseSocket();
    m_open = false;
}

void CRPCConnection::CloseSocket()
{
    wxCriticalSectionLocker lock(m_socketLock);
    close(m_socket);
    // 0 stands for no socket; ShutDown tests for a value above 0.
    m_socket = 0;
}

void CRPCConnection::ShutDown()
{
    wxCriticalSectionLocker lock(m_socketLock);
    m_shutDown = true;
    // shutdown, not close: a send or recv blocked on another thread returns at once, while the
    // descriptor stays valid until CloseSocket.
    if (m_socket > 0)
        shutdown(m_socket, SHUT_RDWR);
}

bool CRPCConnection::SendAll(const char* bytes, size_t count)
{
    while (count > 0)
    {
        // MSG_NOSIGNAL: a peer that went away must give an error, not kill the process.
        const ssize_t sent = send(m_socket, bytes, count, MSG_NOSIGNAL);
        // A send interrupted by a signal is retried; a return of 0 counts as a failure with system
        // error 0.
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
        {
            m_systemError = sent < 0 ? errno : 0;
            m_status = SocketStatus::Failed;
            return false;
        }
        // A partial send advances past the bytes already sent and loops for the rest.
        bytes += sent;
        count -= static_cast<size_t>(sent);
    }
    return true;
}

PXCERRCODE CRPCConnection::GoOutOfStep(const wxString& reason)
{
    Close();
    m_systemError = 0;
    m_status = SocketStatus::OutOfStep;
    m_outOfStepReason = reason;
    return PXCERR_SOCKET_ERROR;
}

PXCERRCODE CRPCConnection::SendRequest(const wxString& text)
{
    if (!m_open)
        return PXCERR_NOT_CONNECTED;
    char unasked;
    // This peeks without waiting: a byte that is already waiting before the request is sent can
    // belong to no request. A closed peer reads 0 here and is left for the send or receive to
    // report.
    if (recv(m_socket, &unasked, 1, MSG_PEEK | MSG_DONTWAIT) > 0)
        return GoOutOfStep(wxS("bytes arrived that no request asked for"));

    size_t length = 0;
    if (!text.empty())
    {
        // BUFFER_SIZE - 1 leaves room for the terminator byte.
        length = wxConvUTF8.FromWChar(m_bytes, BUFFER_SIZE - 1, text.wc_str(), text.length());
        if (length == wxCONV_FAILED)
            return PXCERR_INVALID_PARAMETER;
    }

    // One send with the terminator: a second, one-byte send would wait for the peer's delayed
    // acknowledgement of the first (Nagle), some 40 ms per exchange.
    m_bytes[length] = TERMINATOR;
    if (!SendAll(m_bytes, length + 1))
        return PXCERR_SOCKET_ERROR;
    m_status = SocketStatus::Ok;
    return PXCERR_SUCCESS;
}

PXCERRCODE CRPCConnection::ReceiveReply(std::u16string& reply)
{
    if (!m_open)
        return PXCERR_NOT_CONNECTED;

    const size_t begin = reply.size();
    CUtf8Decoder decoder;
    for (;;)
    {
        // A receive timeout or a peer close ends the exchange as a socket error, keeping whatever
        // was already appended.
        const ssize_t received = recv(m_socket, m_bytes, BUFFER_SIZE - 1, 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
        {
            m_systemError = received < 0 ? errno : 0;
            m_status = SocketStatus::Failed;
            return PXCERR_SOCKET_ERROR;
        }
        // This marks where this chunk's decoded units start, so U+0003 units from earlier chunks
        // are not scanned again.
        const size_t chunk = reply.size();
        decoder.Decode(m_bytes, static_cast<size_t>(received), reply);
        // Only a raw 0x03 in this chunk can add a candidate end.
        const void* mark = std::memchr(m_bytes, TERMINATOR, static_cast<size_t>(received));
        if (!mark)
            continue;
        // A 0x03 is one byte in UTF-8 and one unit decoded, where the reply's end must be found. Mostly the
        // chunk's only one is its last byte, and so the last unit: no need to search the whole chunk.
        const bool onlyAtEnd = mark == m_bytes + received - 1 && reply.back() == u'\x03';
        // Each U+0003 from the chunk onward is tried; one that is not an end mark is part of the
        // reply's text and is skipped.
        for (size_t at = onlyAtEnd ? reply.size() - 1 : reply.find(u'\x03', chunk); at != std::u16string::npos;
             at = reply.find(u'\x03', at + 1))
        {
            // The candidate reply runs from what this call appended, up to and including this
            // U+0003.
            const std::u16string_view text(reply.data() + begin, at + 1 - begin);
            if (!IsEndMark(text))
                continue;
            // An end mark before the last unit means more bytes arrived after the reply.
            if (at + 1 != reply.size())
                return GoOutOfStep(wxS("bytes followed the end of the reply"));
            if (!OpensRoot(text))
                return GoOutOfStep(wxS("the reply did not begin with its root element"));
            m_status = SocketStatus::Ok;
            return PXCERR_SUCCESS;
        }
    }
}
