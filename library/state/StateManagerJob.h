#pragma once

#include <cstdint>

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
    };

    CStateManagerJob(int32_t type, int32_t kind, PXCHOST host, int32_t argument)
        : m_type(type), m_kind(kind), m_host(host), m_argument(argument)
    {
    }

    int32_t GetType() const { return m_type; }
    int32_t GetKind() const { return m_kind; }
    PXCHOST GetHost() const { return m_host; }
    int32_t GetArgument() const { return m_argument; }

private:
    int32_t m_type;
    int32_t m_kind; // the synchronization kind of a SYNCHRONIZE job
    PXCHOST m_host;
    int32_t m_argument; // the sequence number to read after, for messages and notices
};
