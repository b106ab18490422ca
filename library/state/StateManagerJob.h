#pragma once

#include <cstdint>
#include <functional>

#include <wx/object.h>

#include "library/client/PXCTypes.h"

// One unit of work for a worker thread.
class CStateManagerJob : public wxObject
{
public:
    enum Type : int32_t
    {
        NOTHING = 0,
        CONNECT = 1,
        COLLECT_GARBAGE = 3,
        SYNCHRONIZE = 4,
        END_WORKER = 5,
        CONTROL = 6,
    };

    // The host connections a job exchanges on, as bits: a worker never takes a job whose connection another
    // job of the same host holds, so that no worker waits on a busy connection.
    enum Connections : unsigned
    {
        NO_CONNECTION = 0,
        BACKGROUND_CONNECTION = 1,
        CONTROL_CONNECTION = 2,
    };

    CStateManagerJob(int32_t type, int32_t kind, PXCHOST host, int32_t argument)
        : m_type(type), m_kind(kind), m_host(host), m_argument(argument)
    {
    }
    // A control request, run on the control connection.
    CStateManagerJob(PXCHOST host, std::function<void()> request)
        : m_type(CONTROL), m_kind(0), m_host(host), m_argument(0), m_request(std::move(request))
    {
    }

    int32_t GetType() const { return m_type; }
    int32_t GetKind() const { return m_kind; }
    PXCHOST GetHost() const { return m_host; }
    int32_t GetArgument() const { return m_argument; }
    const std::function<void()>& GetRequest() const { return m_request; }

    unsigned GetConnections() const
    {
        switch (m_type)
        {
        case CONNECT:
            return BACKGROUND_CONNECTION | CONTROL_CONNECTION;
        case SYNCHRONIZE:
            return BACKGROUND_CONNECTION;
        case CONTROL:
            return CONTROL_CONNECTION;
        default:
            return NO_CONNECTION;
        }
    }

private:
    int32_t m_type;
    int32_t m_kind; // the synchronization kind of a SYNCHRONIZE job
    PXCHOST m_host;
    int32_t m_argument;              // the sequence number to read after, for messages and notices
    std::function<void()> m_request; // what a CONTROL job sends, reporting its own outcome
};
