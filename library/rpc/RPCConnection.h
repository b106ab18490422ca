#pragma once

#include <cstdint>
#include <string>

#include <netinet/in.h>

#include <wx/string.h>
#include <wx/thread.h>

#include "library/client/LibraryInternal.h"
#include "library/client/PXCTypes.h"

// Outcome of the last socket operation; the host connect turns it into a result code.
enum class SocketStatus
{
    Ok = 0,
    Failed = 2,
    CreateFailed = 4,
    Unresolved = 5,
    InvalidPort = 6,
    TimedOut = 8,
    OutOfStep = 9, // the bytes received were not one whole reply to the request sent: the connection was closed
};

// One TCP connection to a core client. Requests are framed by the byte 0x03, replies by a 0x03 after their closing
// root element (a 0x03 may also stand inside a reply's text).
// Callers hold GetLock() for a whole exchange; the buffers are only used under it.
class CRPCConnection
{
public:
    static constexpr size_t BUFFER_SIZE = 32768;

    explicit CRPCConnection(int index);
    ~CRPCConnection();
    CRPCConnection(const CRPCConnection&) = delete;
    CRPCConnection& operator=(const CRPCConnection&) = delete;

    wxMutex& GetLock() { return m_lock; }
    int GetIndex() const { return m_index; }
    bool IsOpen() const { return m_open; }
    SocketStatus GetSocketStatus() const { return m_status; }
    // The system's error number of the last failure; 0 when the peer closed the connection or the name
    // did not resolve.
    int GetSystemError() const { return m_systemError; }

    // Closes a socket that is still open first. Fails after ShutDown.
    [[nodiscard]] bool Open(const wxString& hostName, int32_t port);
    void Close();
    // For the library's end, from any thread and without the exchange lock: an exchange in progress fails at
    // once, and so does every later one.
    void ShutDown();

    // What put the connection out of step, after an exchange that ended with SocketStatus::OutOfStep.
    const wxString& GetOutOfStepReason() const { return m_outOfStepReason; }

    // PXCERR_INVALID_PARAMETER when the UTF-8 form does not fit the buffer; nothing is sent then.
    // Bytes that wait unasked for on the connection put it out of step: nothing is sent then either.
    PXCERRCODE SendRequest(const wxString& text);
    // Appends the decoded reply, its final U+0003 included. Bytes past the reply's end, or a reply that does not
    // begin with its root element, put the connection out of step.
    PXCERRCODE ReceiveReply(std::u16string& reply);

private:
    bool Resolve(const wxString& hostName, int32_t port);
    void CloseSocket();
    bool SendAll(const char* bytes, size_t count);
    // Closes the connection, whose later bytes could only be read as answers to the wrong requests.
    PXCERRCODE GoOutOfStep(const wxString& reason);

    wxMutex m_lock; // held for one whole exchange; guards everything below but what m_socketLock guards
    const int m_index;
    wxCriticalSection m_socketLock; // guards writes of m_socket and m_shutDown, and their reads outside m_lock
    int m_socket = 0;
    bool m_shutDown = false;
    bool m_open = false;
    SocketStatus m_status = SocketStatus::Ok;
    int m_systemError = 0;
    wxString m_outOfStepReason;
    sockaddr_in m_address{};
    char m_bytes[BUFFER_SIZE];
};
