/*
 * A blocking GUI RPC test client and a handful of string helpers for checking replies. Connect
 * opens one loopback TCP socket. Send wraps a body in the request element and ends it with 0x03.
 * Receive splits the incoming byte stream at each 0x03 and keeps whatever follows in m_pending, so
 * several replies sent back to back are handed out one per call. Authorize runs the two-step
 * handshake through Call. Values, Elements and Contains do plain substring matching rather than
 * XML parsing, and TagsBalance checks only that start and end tags nest.
 */
#include "tests/tools/RpcTestClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CRpcTestClient::~CRpcTestClient()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool CRpcTestClient::Connect(int port, int receiveBuffer)
{
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The size is set before connect, while the connection has not yet agreed its window.
    if (receiveBuffer > 0)
        setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    // The port is narrowed to 16 bits. A socket that failed to open makes the result false without
    // any connect attempt.
    return m_fd >= 0 && connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

bool CRpcTestClient::Send(const std::string& body)
{
    // For example, Send("  <auth1/>\n") sends the request element around that line, followed by
    // the 0x03 byte that ends a GUI RPC message.
    const std::string bytes = "<boinc_gui_rpc_request>\n" + body + "</boinc_gui_rpc_request>\n\x03";
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // MSG_NOSIGNAL makes a closed peer show up as an error return instead of SIGPIPE. A short
        // send loops until the rest is sent. A return of 0 is treated as failure so the loop
        // cannot spin.
        const ssize_t n = send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

std::string CRpcTestClient::Receive(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[65536];
    size_t end;
    // Replies already buffered are returned without touching the socket. With m_pending =
    // "A\x03B", this call returns "A" and leaves "B" for the next one.
    while ((end = m_pending.find('\x03')) == std::string::npos)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fd = {m_fd, POLLIN, 0};
        // The remaining time is worked out again on each pass, so partial arrivals cannot stretch
        // the total past the timeout.
        if (left.count() <= 0 || poll(&fd, 1, int(left.count())) <= 0)
            return {};
        const ssize_t n = recv(m_fd, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR)
            continue;
        // An empty string means timeout, peer close or error. Bytes already in m_pending are kept
        // for a later call.
        if (n <= 0)
            return {};
        m_pending.append(buffer, size_t(n));
    }
    std::string reply = m_pending.substr(0, end);
    m_pending.erase(0, end + 1);
    return reply;
}

std::string CRpcTestClient::Call(const std::string& body, std::chrono::milliseconds timeout)
{
    // If the send fails, no read is attempted.
    return Send(body) ? Receive(timeout) : std::string();
}

bool CRpcTestClient::Authorize(const std::string& password)
{
    // The handshake goes on only when the auth1 reply holds exactly one nonce.
    const std::vector<std::string> nonce = Values(Call(Request("auth1")), "nonce");
    if (nonce.size() != 1)
        return false;
    const std::string reply =
        Call(Request("auth2", "    <nonce_hash>" + NonceHash(nonce[0], password) + "</nonce_hash>\n"));
    return Contains(reply, "<authorized/>");
}

std::string Request(const std::string& tag, const std::string& inner)
{
    // For example, Request("auth1") gives "  <auth1/>\n". Non-empty inner lines go between
    // indented start and end tags unchanged.
    return inner.empty() ? "  <" + tag + "/>\n" : "  <" + tag + ">\n" + inner + "  </" + tag + ">\n";
}

bool TagsBalance(const std::string& xml, std::string* error)
{
    std::vector<std::string> open;
    size_t position = 0;
    // Open tag names are kept on a stack. A closing tag must match the top entry, and the stack
    // must be empty at the end.
    while ((position = xml.find('<', position)) != std::string::npos)
    {
        // A CDATA section is skipped whole, so any angle brackets inside it are not counted as
        // tags.
        if (xml.compare(position, 9, "<![CDATA[") == 0)
        {
            const size_t end = xml.find("]]>", position);
            if (end == std::string::npos)
                return *error = "unterminated CDATA", false;
            position = end + 3;
            continue;
        }
        const size_t end = xml.find('>', position);
        if (end == std::string::npos)
            return *error = "unterminated tag at " + std::to_string(position), false;
        // The tag text is everything between the angle brackets, attributes included. That full
        // text is what gets pushed and compared.
        std::string tag = xml.substr(position + 1, end - position - 1);
        position = end + 1;
        if (tag.empty() || tag.find('<') != std::string::npos)
            return *error = "malformed tag \"" + tag + "\"", false;
        // Self-closing tags such as "<authorized/>" open nothing.
        if (tag.back() == '/')
            continue;
        if (tag[0] != '/')
        {
            open.push_back(tag);
            continue;
        }
        if (open.empty() || open.back() != tag.substr(1))
            return *error = "</" + tag.substr(1) + "> closes <" + (open.empty() ? "" : open.back()) + ">", false;
        open.pop_back();
    }
    if (!open.empty())
        return *error = "<" + open.back() + "> is never closed", false;
    return true;
}

std::vector<std::string> Values(const std::string& xml, const std::string& tag)
{
    std::vector<std::string> values;
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    // Each match pairs with the first closing tag after it. The next search starts one character
    // past the previous start.
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1))
    {
        const size_t end = xml.find(close, at);
        if (end == std::string::npos)
            break;
        values.push_back(xml.substr(at + open.size(), end - at - open.size()));
    }
    return values;
}

std::vector<std::string> Elements(const std::string& xml, const std::string& tag)
{
    std::vector<std::string> elements;
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1))
    {
        const size_t end = xml.find(close, at);
        if (end == std::string::npos)
            break;
        // Unlike Values, the slice keeps both the start tag and the end tag.
        elements.push_back(xml.substr(at, end + close.size() - at));
    }
    return elements;
}

bool Contains(const std::string& xml, const std::string& text)
{
    return xml.find(text) != std::string::npos;
}
