/*
 * Serves scripted GUI RPC replies over TCP on 127.0.0.1. The constructor binds a port the kernel
 * picks and starts an accept thread, which starts one serving thread per connection. Each serving
 * thread splits the bytes it receives at 0x03 and records each request under the shared mutex. It
 * then sends a queued raw reply as given, or frames the body from Answer and sends it the way the
 * tag's behaviour says. The setters and accessors take the same mutex, and every recorded change
 * bumps a generation counter that WaitFor sleeps on. Shutdown writes the wake pipe, which every
 * poll watches, and joins all threads before closing descriptors.
 */
#include "tests/support/FakeCoreClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/SendAll.h"

namespace
{
constexpr char kTerminator = '\x03';

// Returns the text between the first "<name>" and the first "</name>" after it, or empty when
// either is missing. For example, "<nonce_hash>ab</nonce_hash>" with name "nonce_hash" gives "ab".
// An opening tag with attributes, or a self-closed element, does not match.
std::string ElementText(const std::string& text, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const size_t begin = text.find(open);
    if (begin == std::string::npos)
        return {};
    const size_t end = text.find("</" + name + ">", begin);
    if (end == std::string::npos)
        return {};
    return text.substr(begin + open.size(), end - begin - open.size());
}

// Waits until fd is readable or the wake pipe was written; false on shutdown.
bool WaitReadable(int fd, int wakeFd)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    for (;;)
    {
        // A time-out of -1 blocks until something happens; an interrupted poll is simply retried.
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // The wake pipe wins even when fd is readable too. The pipe is never drained, so once it
        // has been written every later wait returns false at once.
        if (ready < 0 || (fds[1].revents & POLLIN))
            return false;
        return true;
    }
}
} // namespace

CFakeCoreClient::CFakeCoreClient() : CFakeCoreClient(Options()) {}

CFakeCoreClient::CFakeCoreClient(Options options) : m_options(std::move(options))
{
    if (pipe2(m_wakePipe, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("fake core client: pipe: ") + std::strerror(errno));
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname reads it back for m_port.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (m_listenFd < 0 || bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listenFd, 16) != 0 || getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        // errno is saved before the close calls can overwrite it.
        const std::string error = std::strerror(errno);
        if (m_listenFd >= 0)
            close(m_listenFd);
        close(m_wakePipe[0]);
        close(m_wakePipe[1]);
        throw std::runtime_error("fake core client: cannot listen on 127.0.0.1: " + error);
    }
    m_port = ntohs(address.sin_port);
    // The thread starts last, so a throw above never leaves a thread that would need joining.
    m_acceptThread = std::thread(&CFakeCoreClient::AcceptLoop, this);
}

CFakeCoreClient::~CFakeCoreClient()
{
    // The flag is set before the wake byte, so a loop that wakes sees that it is stopping.
    m_stopping = true;
    const char wake = 1;
    (void)!write(m_wakePipe[1], &wake, 1);
    {
        // Holding the lock keeps the accept thread from adding a connection mid-loop; it re-checks
        // m_stopping under this lock, so any connection it adds was shut down here.
        std::lock_guard<std::mutex> lock(m_lock);
        // Unblocks a thread stuck in send() to a peer that does not read.
        for (const auto& connection : m_connections)
            shutdown(connection->fd, SHUT_RDWR);
    }
    // The accept thread is joined first; only then is walking m_connections without the lock
    // sound.
    m_acceptThread.join();
    // No thread is added once the accept thread has ended, so the list is stable from here on.
    for (const auto& connection : m_connections)
    {
        connection->thread.join();
        close(connection->fd);
    }
    close(m_listenFd);
    close(m_wakePipe[0]);
    close(m_wakePipe[1]);
}

void CFakeCoreClient::SetReply(const std::string& tag, const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A second call for the same tag replaces the earlier body.
    m_replies[tag] = body;
}

void CFakeCoreClient::QueueReplies(const std::string& tag, const std::vector<std::string>& bodies)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Appends to any bodies already queued; operator[] creates an empty queue for a new tag.
    m_queued[tag].insert(m_queued[tag].end(), bodies.begin(), bodies.end());
}

void CFakeCoreClient::SetBehaviour(const std::string& tag, Behaviour behaviour)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_behaviours[tag] = behaviour;
}

void CFakeCoreClient::QueueRawReply(const std::string& tag, const std::vector<std::string>& pieces)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_raw[tag].push_back(pieces);
}

std::vector<std::string> CFakeCoreClient::Requests(size_t connection) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // An index not accepted yet gives an empty list rather than an error.
    if (connection >= m_connections.size())
        return {};
    return m_connections[connection]->requests;
}

size_t CFakeCoreClient::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_connections.size();
}

bool CFakeCoreClient::IsClosed(size_t connection) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // False for an index that has no connection yet.
    return connection < m_connections.size() && m_connections[connection]->closed;
}

std::string CFakeCoreClient::Nonce(size_t connection) const
{
    // Plain concatenation: connection 2 with the default base "1700000000.12345" gives
    // "1700000000.123452".
    return m_options.nonceBase + std::to_string(connection);
}

bool CFakeCoreClient::WaitFor(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The generation is read before the predicate runs, so a change made while it runs ends
        // the wait below at once instead of being missed.
        const uint64_t seen = m_generation;
        lock.unlock();
        // The predicate usually calls the accessors above, so it runs without the lock.
        if (predicate())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        lock.lock();
        // The wait is capped at 10 ms, so state the generation does not count is still re-checked,
        // and it never runs past the deadline.
        m_changed.wait_for(lock,
                           std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(10)),
                           [&] { return m_generation != seen; });
    }
}

std::string CFakeCoreClient::RequestTag(const std::string& request)
{
    const std::string wrapper = "<boinc_gui_rpc_request>";
    size_t position = request.find(wrapper);
    // Without the wrapper the search starts at 0, so "<auth1/>" alone still gives "auth1".
    position = position == std::string::npos ? 0 : position + wrapper.size();
    for (;;)
    {
        position = request.find('<', position);
        if (position == std::string::npos)
            return {};
        ++position;
        // Skips declarations, comments and closing tags. A '<' as the last byte leaves position at
        // size, so the next find returns npos and the result is empty.
        if (position < request.size() && request[position] != '?' && request[position] != '!' &&
            request[position] != '/')
            break;
    }
    // The name ends at whitespace, '/' or '>'; "<get_state/>" gives "get_state".
    const size_t end = request.find_first_of(" \t\r\n/>", position);
    return request.substr(position, end == std::string::npos ? std::string::npos : end - position);
}

std::string CFakeCoreClient::FrameReply(const std::string& body)
{
    // For example, "<success/>\n" becomes
    // "<boinc_gui_rpc_reply>\n<success/>\n</boinc_gui_rpc_reply>\n" followed by the 0x03 byte.
    return "<boinc_gui_rpc_reply>\n" + body + "</boinc_gui_rpc_reply>\n" + kTerminator;
}

void CFakeCoreClient::AcceptLoop()
{
    while (!m_stopping && WaitReadable(m_listenFd, m_wakePipe[0]))
    {
        const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept just waits again.
        if (fd < 0)
            continue;
        const int one = 1;
        // Turning Nagle off lets tiny writes, such as one-byte pieces, leave at once instead of
        // being held back and merged.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopping)
        {
            close(fd);
            break;
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        // The index is the list size before the push, so connections are numbered 0, 1, 2 in
        // accept order. Serve takes m_lock before touching its entry, and the lock is held until
        // after the push, so the entry exists by then.
        connection->thread = std::thread(&CFakeCoreClient::Serve, this, m_connections.size(), fd);
        m_connections.push_back(std::move(connection));
        ++m_generation;
        m_changed.notify_all();
    }
}

void CFakeCoreClient::Serve(size_t index, int fd)
{
    std::string pending;
    bool nonceGiven = false;
    char buffer[65536];
    bool peerClosed = false;
    while (!m_stopping && !peerClosed)
    {
        // On shutdown it returns without marking the connection closed.
        if (!WaitReadable(fd, m_wakePipe[0]))
            return;
        const ssize_t received = recv(fd, buffer, sizeof(buffer), 0);
        if (received < 0 && errno == EINTR)
            continue;
        // Zero (end of file) and errors such as a reset both count as the peer closing.
        if (received <= 0)
        {
            peerClosed = true;
            break;
        }
        pending.append(buffer, static_cast<size_t>(received));
        size_t end;
        // One receive may carry several requests, or part of one; an unfinished request stays in
        // pending until its 0x03 arrives.
        while ((end = pending.find(kTerminator)) != std::string::npos)
        {
            const std::string request = pending.substr(0, end);
            pending.erase(0, end + 1);
            const std::string tag = RequestTag(request);
            Behaviour behaviour = Behaviour::Normal;
            std::vector<std::string> raw;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                // The request is recorded before any reply, so even Silent requests show up in
                // Requests and wake WaitFor.
                m_connections[index]->requests.push_back(request);
                const auto queued = m_raw.find(tag);
                if (queued != m_raw.end() && !queued->second.empty())
                {
                    raw = std::move(queued->second.front());
                    queued->second.pop_front();
                }
                const auto found = m_behaviours.find(tag);
                if (found != m_behaviours.end())
                    behaviour = found->second;
                ++m_generation;
                m_changed.notify_all();
            }
            // A raw reply skips Answer and the tag's behaviour, so queued bodies are not used up
            // and auth1 sets no nonce.
            if (!raw.empty())
            {
                SendInPieces(fd, raw);
                continue;
            }
            // Answer runs even for Silent, so it still uses up a queued body and, for auth1, marks
            // the nonce as given.
            const std::string reply = FrameReply(Answer(index, tag, request, nonceGiven));
            switch (behaviour)
            {
            case Behaviour::Normal:
                SendAll(fd, reply);
                break;
            case Behaviour::Silent:
                break;
            case Behaviour::OneBytePieces:
            {
                std::vector<std::string> bytes;
                for (char byte : reply)
                    bytes.emplace_back(1, byte);
                SendInPieces(fd, bytes);
                break;
            }
            case Behaviour::Slow:
            {
                pollfd wake{m_wakePipe[0], POLLIN, 0}; // shutdown cuts the pause short
                // Poll on the wake pipe alone serves as a pause of SLOW_REPLY_DELAY that ends
                // early at shutdown.
                poll(&wake, 1, static_cast<int>(SLOW_REPLY_DELAY.count()));
                if (!m_stopping)
                    SendAll(fd, reply);
                break;
            }
            case Behaviour::CloseBeforeTerminator:
                // Drops the final byte, which is always the 0x03 that FrameReply adds.
                SendAll(fd, reply.substr(0, reply.size() - 1));
                // shutdown, not close: the descriptor stays owned by the destructor, and no reset is sent.
                shutdown(fd, SHUT_RDWR);
                // Returning here skips the code below, so IsClosed stays false for this
                // connection.
                return;
            }
        }
    }
    std::lock_guard<std::mutex> lock(m_lock);
    // This is reached when the peer closed or when m_stopping ended the loop; only the first
    // counts as closed.
    m_connections[index]->closed = peerClosed;
    ++m_generation;
    m_changed.notify_all();
}

std::string CFakeCoreClient::Answer(size_t index, const std::string& tag, const std::string& request, bool& nonceGiven)
{
    {
        // Order of precedence: the next queued body, then the SetReply body, then the built-in
        // answers.
        std::lock_guard<std::mutex> lock(m_lock);
        const auto queued = m_queued.find(tag);
        if (queued != m_queued.end() && !queued->second.empty())
        {
            std::string body = std::move(queued->second.front());
            queued->second.pop_front();
            return body;
        }
        const auto found = m_replies.find(tag);
        if (found != m_replies.end())
            return found->second;
    }
    if (tag == "auth1")
    {
        // nonceGiven lives in Serve and is per connection, so auth2 succeeds only after auth1 on
        // the same connection.
        nonceGiven = true;
        return "<nonce>" + Nonce(index) + "</nonce>\n";
    }
    if (tag == "auth2")
    {
        // The expected hash is NonceHash of this connection's nonce and the configured password.
        const bool authorized =
            nonceGiven && ElementText(request, "nonce_hash") == NonceHash(Nonce(index), m_options.password);
        return authorized ? "<authorized/>\n" : "<unauthorized/>\n";
    }
    if (tag == "exchange_versions")
        return "<server_version>\n<major>" + std::to_string(m_options.major) + "</major>\n<minor>" +
               std::to_string(m_options.minor) + "</minor>\n<release>" + std::to_string(m_options.release) +
               "</release>\n</server_version>\n";
    // Any other tag with no scripted body gets this error body.
    return "<error>unknown tag</error>\n";
}

bool CFakeCoreClient::SendInPieces(int fd, const std::vector<std::string>& pieces) const
{
    for (const std::string& piece : pieces)
    {
        // Stops at shutdown or at the first failed send and returns false; Serve ignores the
        // result.
        if (m_stopping || !SendAll(fd, piece))
            return false;
        // The 1 ms pause, together with TCP_NODELAY, makes each piece likely to arrive as a
        // receive of its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
