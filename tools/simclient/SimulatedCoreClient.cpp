/*
 * Runs every simulated host's GUI RPC endpoint on one background thread. Start binds one listening
 * socket per host and launches Run, which waits on a single epoll set holding the listeners, the
 * accepted connections and an eventfd that Stop writes to end the loop. Bytes gather per
 * connection until a '\x03' terminator; Answer then picks the reply by the request's first element
 * and builds it in the shared m_reply, and Send writes it, parking what the socket refuses until
 * Flush drains it on EPOLLOUT. About once a second Run calls Tick, which advances every host model
 * by the elapsed real time times speedUp. The host models are shared with the test hooks, so each
 * reaches them only under m_lock.
 */
#include "tools/simclient/SimulatedCoreClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <random>
#include <stdexcept>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "library/client/LibraryClock.h"
#include "tools/simclient/NonceHash.h"
#include "tools/simclient/SimulatedHost.h"
#include "tools/simclient/SimulatedReplies.h"

namespace
{
// Epoll tags: connections carry their descriptor, listeners kListenEvent ORed with the host index,
// and the wake eventfd kWakeEvent. Both bits lie far above any int descriptor, so the three kinds
// never collide.
constexpr uint64_t kWakeEvent = uint64_t(1) << 62;
constexpr uint64_t kListenEvent = uint64_t(1) << 61;
// A peer that sends this much without a terminator is not speaking the protocol.
constexpr size_t kMaxPendingRequest = 1 << 20;
// Drained output buffers above this capacity are shrunk, so one huge reply does not keep its
// memory for the life of the connection.
constexpr size_t kKeptOutputCapacity = 1 << 18;

// Names the request. It skips the wrapper element when present, then any closing tag, declaration
// or comment, and cuts the first remaining name at whitespace, '/' or '>'. For
// "<boinc_gui_rpc_request>\n<get_results>\n<active_only>1</active_only>" it gives "get_results",
// and for "<auth1/>" it gives "auth1". With no such tag the result is empty.
std::string_view RequestTag(std::string_view request)
{
    constexpr std::string_view wrapper = "<boinc_gui_rpc_request>";
    size_t position = request.find(wrapper);
    position = position == std::string_view::npos ? 0 : position + wrapper.size();
    for (;;)
    {
        position = request.find('<', position);
        // The pre-increment steps past '<'. A '<' as the very last byte leaves no name, so the
        // result is empty.
        if (position == std::string_view::npos || ++position >= request.size())
            return {};
        const char next = request[position];
        if (next != '/' && next != '?' && next != '!')
            break;
    }
    const size_t end = request.find_first_of(" \t\r\n/>", position);
    return request.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
}

// Returns the raw, still escaped text between the first <tag> and the next </tag>, or empty when
// either is missing. A tag with attributes is not matched, and neither is a self-closing one.
std::string_view ElementText(std::string_view request, std::string_view tag)
{
    const std::string open = "<" + std::string(tag) + ">";
    const size_t begin = request.find(open);
    if (begin == std::string_view::npos)
        return {};
    const size_t end = request.find("</" + std::string(tag) + ">", begin);
    if (end == std::string_view::npos)
        return {};
    return request.substr(begin + open.size(), end - begin - open.size());
}

// True for "<tag" followed by '/', '>' or a space, so HasElement(r, "auto") matches <auto/> but
// not <automatic>.
bool HasElement(std::string_view request, std::string_view tag)
{
    const std::string open = "<" + std::string(tag);
    for (size_t at = request.find(open); at != std::string_view::npos; at = request.find(open, at + 1))
    {
        const size_t next = at + open.size();
        if (next < request.size() && (request[next] == '/' || request[next] == '>' || request[next] == ' '))
            return true;
    }
    return false;
}

// Uses strtol on the element's text, so an absent or non-numeric element reads as 0.
long ElementLong(std::string_view request, std::string_view tag)
{
    return std::strtol(std::string(ElementText(request, tag)).c_str(), nullptr, 10);
}

// The core client reads request values with their entity references resolved.
std::string Unescape(std::string_view text)
{
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    // Only the five predefined entities are resolved; anything else, numeric references included,
    // is copied as is. For example, "a&amp;b&#38;" becomes "a&b&#38;".
    for (size_t i = 0; i < text.size();)
    {
        const auto entity = std::find_if(std::begin(entities), std::end(entities),
                                         [&](const auto& e) { return text.substr(i, e.first.size()) == e.first; });
        if (entity == std::end(entities))
            out += text[i++];
        else
        {
            out += entity->second;
            i += entity->first.size();
        }
    }
    return out;
}

// Builds the current clock seconds with six decimals, followed by 32 random bits as eight hex
// digits. Each thread seeds its own generator once from std::random_device.
std::string NewNonce()
{
    thread_local std::mt19937_64 random{std::random_device()()};
    const double now = double(CLibraryClock::NowMs()) / 1000;
    char text[64];
    std::snprintf(text, sizeof(text), "%.6f%08llx", now, (unsigned long long)(random() & 0xffffffffu));
    return text;
}

// Gives the error text for a control reply. Null means success and makes Control write <success/>.
const char* ControlError(SimControlResult result)
{
    switch (result)
    {
    case SimControlResult::Success:
        return nullptr;
    case SimControlResult::NoSuchProject:
        return "no such project";
    case SimControlResult::NoSuchResult:
        return "no such result";
    case SimControlResult::NoSuchTransfer:
        return "no such file transfer";
    }
    return nullptr;
}

// Lifts the soft open-file limit to the hard one, since every connection holds a descriptor. A
// failure is ignored and the old limit stays.
void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max)
    {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}
} // namespace

// Per-socket state, owned by m_connections at the index of its descriptor.
struct CSimulatedCoreClient::Connection
{
    int fd = -1;
    // Index into m_hosts of the listener that accepted the socket; it decides which model answers.
    int host = 0;
    // Bytes received but not yet ended by a '\x03' terminator.
    std::string input;
    std::string output; // what the socket did not take yet, from outputOffset on
    size_t outputOffset = 0;
    // Set by each auth1. While it is empty, auth2 is refused.
    std::string nonce;
    bool authorized = false;
    // True while EPOLLOUT is registered for the descriptor; Flush clears it once output drains.
    bool waitingToWrite = false;
    // Set when a send fails hard. Receive closes the connection after the requests already in hand
    // are answered.
    bool broken = false;
};

// One simulated host plus the server-side state the test hooks read or set. Every field is touched
// only under m_lock.
struct CSimulatedCoreClient::HostSlot
{
    std::unique_ptr<CSimulatedHost> model;
    // When true, Answer still counts requests but sends nothing back.
    bool silent = false;
    // Counts requests per tag, unanswered ones included. std::less<> lets Answer look up a
    // string_view without building a string.
    std::map<std::string, int, std::less<>> requestCounts;
};

// Builds every host model up front, so the hooks work before Start. With startTime 0 the simulated
// clock starts at the current whole second. Each host's seed mixes the options seed, in the high
// bits, with the host index, so hosts in one run differ and the same seed and index always give
// the same value.
CSimulatedCoreClient::CSimulatedCoreClient(SimulatedCoreClientOptions options) : m_options(std::move(options))
{
    const double now = m_options.startTime > 0 ? m_options.startTime : double(CLibraryClock::NowMs() / 1000);
    for (int i = 0; i < m_options.hosts; ++i)
    {
        auto slot = std::make_unique<HostSlot>();
        // The suffix is added only when there are several hosts: "simhost" with 3 hosts gives
        // simhost-0, simhost-1 and simhost-2, while a single host keeps the plain name.
        const std::string name =
            m_options.hosts > 1 ? m_options.hostName + "-" + std::to_string(i) : m_options.hostName;
        const uint64_t seed = (uint64_t(m_options.seed) << 32) ^ (uint64_t(i) * 0x9E3779B97F4A7C15ull);
        slot->model =
            std::make_unique<CSimulatedHost>(name, m_options.projects, m_options.tasks, seed, now, m_options.load);
        m_hosts.push_back(std::move(slot));
    }
}

CSimulatedCoreClient::~CSimulatedCoreClient()
{
    Stop();
}

// Checks the options, binds every listener and only then starts the thread. A bind failure closes
// whatever was already opened before the exception goes on, so a failed Start leaves no
// descriptors open.
void CSimulatedCoreClient::Start()
{
    if (m_thread.joinable())
        throw std::runtime_error("the simulated core client is already running");
    if (m_options.hosts < 1)
        throw std::runtime_error("at least one host is needed");
    // basePort 0 lets the system choose. Otherwise the last port, basePort + hosts - 1, must fit
    // in 16 bits: 65530 with 10 hosts would need 65539 and is refused.
    if (m_options.basePort < 0 || (m_options.basePort > 0 && m_options.basePort + m_options.hosts - 1 > 65535))
        throw std::runtime_error("ports " + std::to_string(m_options.basePort) + " to " +
                                 std::to_string(m_options.basePort + m_options.hosts - 1) + " are not valid");
    RaiseDescriptorLimit();
    try
    {
        Bind();
    }
    catch (...)
    {
        CloseAll();
        throw;
    }
    m_thread = std::thread(&CSimulatedCoreClient::Run, this);
}

// Creates the epoll set and the wake eventfd, then one non-blocking listener per host in host
// order, so m_ports[i] and m_listenFds[i] belong to host i. getsockname reads back the port
// actually bound, which is how GetPorts learns the system's choice when basePort is 0.
void CSimulatedCoreClient::Bind()
{
    in_addr address{};
    if (inet_pton(AF_INET, m_options.address.c_str(), &address) != 1)
        throw std::runtime_error("not an IPv4 address: " + m_options.address);
    m_epollFd = epoll_create1(EPOLL_CLOEXEC);
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_epollFd < 0 || m_wakeFd < 0)
        throw std::runtime_error(std::string("epoll: ") + std::strerror(errno));
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.u64 = kWakeEvent;
    epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_wakeFd, &wake);

    m_ports.clear();
    for (int i = 0; i < m_options.hosts; ++i)
    {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
        m_listenFds.push_back(fd);
        const int one = 1;
        // Lets fixed ports be bound again while earlier connections on them still linger in
        // TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in endpoint{};
        endpoint.sin_family = AF_INET;
        endpoint.sin_addr = address;
        endpoint.sin_port = htons(uint16_t(m_options.basePort > 0 ? m_options.basePort + i : 0));
        socklen_t length = sizeof(endpoint);
        if (bind(fd, reinterpret_cast<sockaddr*>(&endpoint), sizeof(endpoint)) != 0 || listen(fd, 64) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&endpoint), &length) != 0)
            throw std::runtime_error("cannot listen on " + m_options.address + ":" +
                                     std::to_string(m_options.basePort > 0 ? m_options.basePort + i : 0) + ": " +
                                     std::strerror(errno));
        m_ports.push_back(ntohs(endpoint.sin_port));
        epoll_event event{};
        event.events = EPOLLIN;
        // The host index in the low bits tells Run which listener fired.
        event.data.u64 = kListenEvent | uint64_t(i);
        epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event);
    }
}

// Writing to the eventfd makes Run see kWakeEvent and return, after which the thread can be
// joined. CloseAll runs even when no thread was started, and a second call finds nothing left to
// close.
void CSimulatedCoreClient::Stop()
{
    if (m_thread.joinable())
    {
        const uint64_t one = 1;
        (void)!write(m_wakeFd, &one, sizeof(one));
        m_thread.join();
    }
    CloseAll();
}

// Closes connections, listeners, the epoll set and the eventfd, and marks them all closed. It must
// only run while the server thread is not running, because that thread alone uses m_connections.
void CSimulatedCoreClient::CloseAll()
{
    for (auto& connection : m_connections)
        if (connection)
            close(connection->fd);
    m_connections.clear();
    for (int fd : m_listenFds)
        close(fd);
    m_listenFds.clear();
    if (m_epollFd >= 0)
        close(m_epollFd);
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    m_epollFd = m_wakeFd = -1;
}

// Event loop of the server thread. It waits until the next one-second tick or an event, serves
// every ready descriptor, then ticks the models if a tick is due. It returns when the wake eventfd
// fires or when epoll_wait fails with anything but EINTR.
void CSimulatedCoreClient::Run()
{
    constexpr int64_t kTickMs = 1000;
    // A driven clock moves without waking anyone: look at it again soon.
    constexpr int64_t kDrivenWaitMs = 10;
    int64_t lastTick = CLibraryClock::MonotonicMs();
    int64_t nextTick = lastTick + kTickMs;
    epoll_event events[256];
    for (;;)
    {
        // The extra millisecond keeps the timeout at least 1 ms. A tick that is due now therefore
        // never turns into a zero-timeout busy poll, and the whole-millisecond timeout does not
        // wake the loop just short of nextTick.
        int64_t wait = std::max<int64_t>(nextTick - CLibraryClock::MonotonicMs(), 0) + 1;
        if (CLibraryClock::IsDriven())
            wait = std::min(wait, kDrivenWaitMs);
        // Takes at most 256 events per wait. Every registration is level-triggered, so descriptors
        // still ready beyond that are reported again on the next wait.
        const int count = epoll_wait(m_epollFd, events, 256, int(wait));
        if (count < 0 && errno != EINTR)
            return;
        for (int i = 0; i < count; ++i)
        {
            const uint64_t data = events[i].data.u64;
            // Stop asked the loop to end: return at once, leaving the rest of this batch
            // unhandled.
            if (data == kWakeEvent)
                return;
            if (data & kListenEvent)
            {
                Accept(int(data & 0xffffffffu));
                continue;
            }
            const int fd = int(data);
            // A descriptor closed earlier in the same batch has a null slot and is skipped.
            Connection* connection = size_t(fd) < m_connections.size() ? m_connections[size_t(fd)].get() : nullptr;
            if (!connection)
                continue;
            // A hard write failure closes the connection before any of its input is read.
            if ((events[i].events & EPOLLOUT) && !Flush(*connection))
            {
                CloseConnection(fd);
                continue;
            }
            // Hangups and errors also go to Receive, whose recv then sees end of stream or the
            // error and closes the connection.
            if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR))
                Receive(*connection);
        }
        const int64_t now = CLibraryClock::MonotonicMs();
        // Tick gets the real time since the last tick, not a fixed second. A wake 1003 ms after
        // the last tick advances the models by 1.003 s times speedUp.
        if (now >= nextTick)
        {
            Tick(double(now - lastTick) / 1000);
            lastTick = now;
            // This normally keeps a steady one-second cadence. After a stall longer than a tick,
            // such as 3.5 s, the schedule restarts from now instead of firing the missed ticks
            // back to back.
            nextTick += kTickMs;
            if (nextTick <= now)
                nextTick = now + kTickMs;
        }
    }
}

// While frozen, the elapsed real time is dropped rather than saved, so unfreezing does not make
// the models jump ahead.
void CSimulatedCoreClient::Tick(double realSeconds)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_frozen)
        return;
    for (auto& slot : m_hosts)
        slot->model->Advance(realSeconds * m_options.speedUp);
}

// Takes every pending connection from the host's listener. Each new socket gets TCP_NODELAY so
// small replies go out without waiting, and is registered for input only.
void CSimulatedCoreClient::Accept(int host)
{
    for (;;)
    {
        const int fd = accept4(m_listenFds[size_t(host)], nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return; // EAGAIN once the queue is empty; anything else is retried on the next event
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        // The table grows by 64 spare slots past the new descriptor, so a run of accepts does not
        // resize it each time.
        if (size_t(fd) >= m_connections.size())
            m_connections.resize(size_t(fd) + 64);
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->host = host;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = uint64_t(fd);
        // When registration fails, the socket is closed and never enters the table.
        if (epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event) != 0)
        {
            close(fd);
            continue;
        }
        m_connections[size_t(fd)] = std::move(connection);
    }
}

// Unregisters and closes the descriptor and frees its Connection. Any reference to that Connection
// is dangling afterwards, so every caller stops using it right after this call.
void CSimulatedCoreClient::CloseConnection(int fd)
{
    epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
    m_connections[size_t(fd)].reset();
}

// Reads everything available, answers each complete request in arrival order, and keeps an
// unfinished tail for the next read.
void CSimulatedCoreClient::Receive(Connection& connection)
{
    char buffer[65536];
    for (;;)
    {
        const ssize_t received = recv(connection.fd, buffer, sizeof(buffer), 0);
        if (received > 0)
        {
            connection.input.append(buffer, size_t(received));
            // A short read means the socket is drained for now; a full buffer may mean more is
            // waiting, so the loop reads again.
            if (size_t(received) < sizeof(buffer))
                break;
            continue;
        }
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // recv returning 0 means end of stream. That case, and any hard error, closes the
        // connection.
        CloseConnection(connection.fd);
        return;
    }
    size_t start = 0;
    // Requests end with '\x03'. For input "A\x03B\x03C" this answers A and B and keeps "C" as the
    // start of the next request.
    for (size_t end; (end = connection.input.find('\x03', start)) != std::string::npos; start = end + 1)
        Answer(connection, std::string_view(connection.input).substr(start, end - start));
    connection.input.erase(0, start);
    // A failed send, or more than 1 MiB without a terminator, closes the connection here, after
    // the complete requests were answered.
    if (connection.broken || connection.input.size() > kMaxPendingRequest)
        CloseConnection(connection.fd);
}

// Counts the request, builds the whole reply under m_lock, and sends it after the lock is
// released. auth1, auth2 and exchange_versions are served to anyone; every other request needs a
// successful auth2 on this connection. After a notice removal, the next get_notices gets one
// placeholder notice with seqno -1 instead of the list, and only once.
void CSimulatedCoreClient::Answer(Connection& connection, std::string_view request)
{
    const std::string_view tag = RequestTag(request);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        HostSlot& slot = *m_hosts[size_t(connection.host)];
        const auto counted = slot.requestCounts.find(tag);
        if (counted != slot.requestCounts.end())
            ++counted->second;
        else
            slot.requestCounts.emplace(std::string(tag), 1);
        // A silent host returns before any reply is built, so the client gets nothing at all.
        if (slot.silent)
            return;

        m_reply.clear();
        m_reply += "<boinc_gui_rpc_reply>\n";
        const CSimulatedHost& host = *slot.model;
        if (tag == "auth1")
        {
            // A new nonce on every auth1 means a hash computed for an earlier nonce no longer
            // matches.
            connection.nonce = NewNonce();
            m_reply += "<nonce>" + connection.nonce + "</nonce>\n";
        }
        else if (tag == "auth2")
        {
            // Without a preceding auth1 the nonce is empty, so auth2 is refused whatever hash is
            // sent.
            connection.authorized = !connection.nonce.empty() && ElementText(request, "nonce_hash") ==
                                                                     NonceHash(connection.nonce, m_options.password);
            m_reply += connection.authorized ? "<authorized/>\n" : "<unauthorized/>\n";
        }
        else if (tag == "exchange_versions")
            m_reply += "<server_version>\n   <major>7</major>\n   <minor>20</minor>\n   <release>5</release>\n"
                       "</server_version>\n";
        else if (!connection.authorized)
            m_reply += "<unauthorized/>\n";
        else if (tag == "get_host_info")
            WriteHostInfoReply(m_reply, host);
        else if (tag == "get_cc_status")
            WriteCcStatusReply(m_reply, host);
        else if (tag == "get_messages")
            WriteMessagesReply(m_reply, host, ElementLong(request, "seqno"));
        else if (tag == "get_notices" && slot.model->TakeNoticesRenumbered())
            m_reply += "<notices>\n<notice>\n   <seqno>-1</seqno>\n</notice>\n</notices>\n";
        else if (tag == "get_notices")
            WriteNoticesReply(m_reply, host, ElementLong(request, "seqno"));
        else if (tag == "get_all_projects_list")
            WriteAllProjectsListReply(m_reply);
        else if (tag == "get_project_status")
            WriteProjectStatusReply(m_reply, host);
        else if (tag == "get_statistics")
            WriteStatisticsReply(m_reply, host);
        else if (tag == "get_state")
            WriteStateReply(m_reply, host);
        else if (tag == "get_results")
            WriteResultsReply(m_reply, host, ElementLong(request, "active_only") != 0);
        else if (tag == "get_file_transfers")
            WriteFileTransfersReply(m_reply, host);
        else
            Control(slot, tag, request);
        // Every reply ends with the '\x03' byte the client reads up to.
        m_reply += "</boinc_gui_rpc_reply>\n\x03";
    }
    Send(connection);
}

// Handles every request that Answer does not: project, task and transfer operations and the three
// mode settings. Each branch sets error or leaves it null, and one shared step then writes
// <error>text</error> or <success/>. An unknown tag gets "unrecognized op".
void CSimulatedCoreClient::Control(HostSlot& slot, std::string_view tag, std::string_view request)
{
    CSimulatedHost& host = *slot.model;
    const char* error = nullptr;
    std::string attachRefusal;
    if (tag == "set_run_mode" || tag == "set_gpu_mode" || tag == "set_network_mode")
    {
        std::string_view mode;
        // Later candidates win: a request holding both <auto/> and <never/> sets never. With no
        // candidate, mode stays empty, the host refuses it, and the reply is "missing mode".
        for (std::string_view candidate : {"always", "auto", "never", "restore"})
            if (HasElement(request, candidate))
                mode = candidate;
        // A missing or unparsable duration reads as 0, which makes the mode permanent.
        const double duration = std::strtod(std::string(ElementText(request, "duration")).c_str(), nullptr);
        const bool known = tag == "set_run_mode"   ? host.SetRunMode(mode, duration)
                           : tag == "set_gpu_mode" ? host.SetGPUMode(mode, duration)
                                                   : host.SetNetworkMode(mode, duration);
        error = known ? nullptr : "missing mode";
    }
    else if (tag == "suspend_result" || tag == "resume_result")
        error = ControlError(host.SuspendResult(ElementText(request, "project_url"), ElementText(request, "name"),
                                                tag == "suspend_result"));
    else if (tag == "project_update")
        error = ControlError(host.UpdateProject(Unescape(ElementText(request, "project_url"))));
    else if (tag == "project_suspend" || tag == "project_resume")
        error =
            ControlError(host.SuspendProject(Unescape(ElementText(request, "project_url")), tag == "project_suspend"));
    else if (tag == "project_detach")
        error = ControlError(host.DetachProject(Unescape(ElementText(request, "project_url"))));
    else if (tag == "project_reset")
        error = ControlError(host.ResetProject(Unescape(ElementText(request, "project_url"))));
    else if (tag == "project_nomorework" || tag == "project_allowmorework")
        error = ControlError(
            host.AllowMoreWork(Unescape(ElementText(request, "project_url")), tag == "project_allowmorework"));
    else if (tag == "project_attach")
    {
        // Empty when the attach is accepted, otherwise the refusal text. It is held in
        // attachRefusal so that error points into a string that lives until the reply is written
        // below.
        attachRefusal = host.StartAttach(Unescape(ElementText(request, "project_url")),
                                         Unescape(ElementText(request, "authenticator")),
                                         Unescape(ElementText(request, "project_name")));
        error = attachRefusal.empty() ? nullptr : attachRefusal.c_str();
    }
    else if (tag == "project_attach_poll")
    {
        // The poll reply carries the attach status number itself and skips the shared success or
        // error ending.
        m_reply += "<project_attach_reply>\n    <error_num>" + std::to_string(host.PollAttach()) +
                   "</error_num>\n</project_attach_reply>\n";
        return;
    }
    else if (tag == "abort_result")
        error = ControlError(host.AbortResult(ElementText(request, "project_url"), ElementText(request, "name")));
    else if (tag == "retry_file_transfer" || tag == "abort_file_transfer")
    {
        // As the core client: the file is named by <filename> only.
        const std::string_view file = ElementText(request, "filename");
        const std::string_view url = ElementText(request, "project_url");
        // A missing filename is refused before any lookup, whatever project_url says.
        if (file.empty())
            error = "Missing filename";
        else
            error = ControlError(tag == "retry_file_transfer" ? host.RetryTransfer(url, file)
                                                              : host.AbortTransfer(url, file));
    }
    else
        error = "unrecognized op";

    if (error)
        m_reply += std::string("<error>") + error + "</error>\n";
    else
        m_reply += "<success/>\n";
}

// Writes m_reply at once when nothing is queued. Whatever the socket does not take is copied into
// the connection's output, and EPOLLOUT is added so Flush finishes it. If output is already
// queued, the reply goes behind it, keeping replies in request order. For example, if the socket
// takes 65 536 bytes of a 100 000-byte reply, 34 464 stay queued.
void CSimulatedCoreClient::Send(Connection& connection)
{
    // After a hard failure further replies are dropped; Receive closes the connection once its
    // current batch is answered.
    if (connection.broken)
        return;
    if (!connection.output.empty())
    {
        connection.output += m_reply;
        return;
    }
    size_t sent = 0;
    while (sent < m_reply.size())
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = send(connection.fd, m_reply.data() + sent, m_reply.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
        {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The connection is only marked broken here, not closed, because Receive still holds a
        // reference to it.
        connection.broken = true;
        return;
    }
    if (sent == m_reply.size())
        return;
    connection.output.assign(m_reply, sent, std::string::npos);
    connection.outputOffset = 0;
    connection.waitingToWrite = true;
    epoll_event event{};
    event.events = EPOLLIN | EPOLLOUT;
    event.data.u64 = uint64_t(connection.fd);
    epoll_ctl(m_epollFd, EPOLL_CTL_MOD, connection.fd, &event);
}

// Sends queued output from outputOffset on. It returns true when the output drained or the socket
// is merely full, and false on an error or a zero-byte send, after which Run closes the
// connection.
bool CSimulatedCoreClient::Flush(Connection& connection)
{
    while (connection.outputOffset < connection.output.size())
    {
        const ssize_t n = send(connection.fd, connection.output.data() + connection.outputOffset,
                               connection.output.size() - connection.outputOffset, MSG_NOSIGNAL);
        if (n > 0)
        {
            connection.outputOffset += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    connection.output.clear();
    connection.outputOffset = 0;
    // Drained buffers above 256 KiB give back their memory; smaller ones keep it for the next
    // reply.
    if (connection.output.capacity() > kKeptOutputCapacity)
        connection.output.shrink_to_fit();
    // Goes back to input-only, so a writable socket does not keep waking the loop.
    if (connection.waitingToWrite)
    {
        connection.waitingToWrite = false;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = uint64_t(connection.fd);
        epoll_ctl(m_epollFd, EPOLL_CTL_MOD, connection.fd, &event);
    }
    return true;
}

void CSimulatedCoreClient::SetFrozen(bool frozen)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_frozen = frozen;
}

// A host index outside the range is ignored, as in the other hooks that check it.
void CSimulatedCoreClient::SetSilent(int host, bool silent)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (host >= 0 && size_t(host) < m_hosts.size())
        m_hosts[size_t(host)]->silent = silent;
}

// Returns copies taken under the lock, so the caller can use them while the server thread goes on
// changing the model.
std::vector<std::string> CSimulatedCoreClient::GetResultNames(int host) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::string> names;
    if (host >= 0 && size_t(host) < m_hosts.size())
        for (const CSimulatedHost::Result& result : m_hosts[size_t(host)]->model->GetResults())
            names.push_back(result.name);
    return names;
}

void CSimulatedCoreClient::RemoveResult(int host, const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (host >= 0 && size_t(host) < m_hosts.size())
        m_hosts[size_t(host)]->model->RemoveResult(name);
}

std::vector<std::pair<std::string, std::string>> CSimulatedCoreClient::GetTransfers(int host) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::pair<std::string, std::string>> transfers;
    if (host < 0 || size_t(host) >= m_hosts.size())
        return transfers;
    for (const CSimulatedHost::Transfer& transfer : m_hosts[size_t(host)]->model->GetTransfers())
        transfers.emplace_back(transfer.name, transfer.resultName);
    return transfers;
}

// A tag never requested, or a bad host index, gives 0. Requests whose tag could not be read are
// counted under the empty tag.
int CSimulatedCoreClient::GetRequestCount(int host, const std::string& tag) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (host < 0 || size_t(host) >= m_hosts.size())
        return 0;
    const auto& counts = m_hosts[size_t(host)]->requestCounts;
    const auto found = counts.find(tag);
    return found == counts.end() ? 0 : found->second;
}

void CSimulatedCoreClient::AddMessage(int host, const std::string& project, int priority, const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (host >= 0 && size_t(host) < m_hosts.size())
        m_hosts[size_t(host)]->model->AppendMessage(project, priority, body);
}

// A bad host index gives an empty list; otherwise the caller gets a copy of the projects taken
// under the lock.
std::vector<CSimulatedHost::Project> CSimulatedCoreClient::GetProjects(int host) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (host < 0 || size_t(host) >= m_hosts.size())
        return {};
    return m_hosts[size_t(host)]->model->GetProjects();
}

void CSimulatedCoreClient::RenameProject(int host, const std::string& url, const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (host >= 0 && size_t(host) < m_hosts.size())
        m_hosts[size_t(host)]->model->RenameProject(url, name);
}

void CSimulatedCoreClient::RemoveProject(int host, const std::string& url)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (host >= 0 && size_t(host) < m_hosts.size())
        m_hosts[size_t(host)]->model->RemoveProject(url);
}

void CSimulatedCoreClient::AddCatalogProject(int host)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (host >= 0 && size_t(host) < m_hosts.size())
        m_hosts[size_t(host)]->model->AddCatalogProject();
}

// Unlike the hooks above, the notice hooks use at(), so a bad host index throws std::out_of_range
// instead of being ignored.
int CSimulatedCoreClient::AddNotice(int host, CSimulatedHost::Notice notice)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_hosts.at(size_t(host))->model->PostNotice(std::move(notice));
}

bool CSimulatedCoreClient::RemoveNotice(int host, int seqno)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_hosts.at(size_t(host))->model->RemoveNotice(seqno);
}

// Copies the host's notices into a vector, oldest first.
std::vector<CSimulatedHost::Notice> CSimulatedCoreClient::GetNotices(int host) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto& notices = m_hosts.at(size_t(host))->model->GetNotices();
    return {notices.begin(), notices.end()};
}
