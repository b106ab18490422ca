#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/simclient/NonceHash.h"

// A scriptable stand-in for a BOINC core client on 127.0.0.1, for tests that check the exact bytes the
// library sends. Requests and replies are framed by the byte 0x03. auth1, auth2 and exchange_versions are
// answered built in; every other request gets the body scripted for its tag, or "<error>unknown tag</error>".
// Each accepted connection is served by its own thread and numbered 0, 1, 2... in accept order.
class CFakeCoreClient
{
public:
    struct Options
    {
        std::string password = "fake-password";
        unsigned major = 7;
        unsigned minor = 20;
        unsigned release = 5;
        // auth1 on connection i answers with nonceBase followed by i, so that the two connections of a host
        // see different nonces.
        std::string nonceBase = "1700000000.12345";
    };

    enum class Behaviour
    {
        Normal,
        CloseBeforeTerminator, // sends the whole reply but its final 0x03, then closes the connection
        Silent,                // never answers; later requests on the connection are served again
        OneBytePieces,         // one send() per byte with a short pause, so the reply arrives in pieces
        Slow,                  // answers after SLOW_REPLY_DELAY
    };
    static constexpr std::chrono::milliseconds SLOW_REPLY_DELAY{3000};

    CFakeCoreClient();
    explicit CFakeCoreClient(Options options);
    ~CFakeCoreClient(); // stops every thread and closes every socket
    CFakeCoreClient(const CFakeCoreClient&) = delete;
    CFakeCoreClient& operator=(const CFakeCoreClient&) = delete;

    uint16_t Port() const { return m_port; }
    const Options& GetOptions() const { return m_options; }

    // The body goes between the reply's opening and closing elements as given (no newline is added).
    // Also overrides the built-in answer of auth1, auth2 or exchange_versions.
    void SetReply(const std::string& tag, const std::string& body);
    // Bodies that answer the next requests with this tag, one each, before the SetReply body takes over again.
    void QueueReplies(const std::string& tag, const std::vector<std::string>& bodies);
    void SetBehaviour(const std::string& tag, Behaviour behaviour);
    // Answers the next request with this tag with exactly these bytes, no framing added, one send() per piece
    // with a short pause between them, so that each arrives as a receive of its own.
    void QueueRawReply(const std::string& tag, const std::vector<std::string>& pieces);

    // Every request of a connection, exactly the bytes before each 0x03, in order received.
    std::vector<std::string> Requests(size_t connection) const;
    size_t ConnectionCount() const;
    // True once the connection's reader saw end of file (or a reset) from the other side. A connection
    // that the fake dropped itself (CloseBeforeTerminator) does not count.
    bool IsClosed(size_t connection) const;
    // The nonce that auth1 gives on a connection.
    std::string Nonce(size_t connection) const;

    // Re-checks the predicate whenever the fake records something, and at least every 10 ms; true as soon
    // as it holds, false when the time-out passed first.
    bool WaitFor(const std::function<bool()>& predicate,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;

    // The name of the first element inside <boinc_gui_rpc_request> (or of the first element at all).
    static std::string RequestTag(const std::string& request);
    // The bytes that answer a request whose reply body is the given one, 0x03 included.
    static std::string FrameReply(const std::string& body);

private:
    struct Connection
    {
        int fd = -1;
        bool closed = false;
        std::vector<std::string> requests;
        std::thread thread;
    };

    void AcceptLoop();
    void Serve(size_t index, int fd);
    std::string Answer(size_t index, const std::string& tag, const std::string& request, bool& nonceGiven);
    bool SendInPieces(int fd, const std::vector<std::string>& pieces) const;

    Options m_options;
    uint16_t m_port = 0;
    int m_listenFd = -1;
    int m_wakePipe[2] = {-1, -1}; // written once at shutdown; every thread polls its read end
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;

    mutable std::mutex m_lock; // guards m_connections, m_replies, m_queued, m_raw, m_behaviours and m_generation
    mutable std::condition_variable m_changed;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::map<std::string, std::string> m_replies;
    std::map<std::string, std::deque<std::string>> m_queued;
    std::map<std::string, std::deque<std::vector<std::string>>> m_raw;
    std::map<std::string, Behaviour> m_behaviours;
    uint64_t m_generation = 0;
};
