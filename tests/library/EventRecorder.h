#pragma once

#include <vector>

#include <wx/event.h>

#include "library/client/PXCTypes.h"
#include "library/events/EventTypes.h"

// A window stand-in: records what the event manager delivered once pending events run.
class CEventRecorder : public wxEvtHandler
{
public:
    struct CReceived
    {
        wxEventType type;
        PXCHOST host;
        const void* object; // the event's own handle, null for host events and BULKUPDATEs
    };

    bool ProcessEvent(wxEvent& event) override
    {
        CReceived received{event.GetEventType(), nullptr, nullptr};
        if (auto* host = dynamic_cast<CPXCHostEvent*>(&event))
            received.host = host->GetHostHandle();
        else if (auto* status = dynamic_cast<CPXCHostStatusEvent*>(&event))
            received = {event.GetEventType(), status->GetHostHandle(), status->GetHostStatusHandle()};
        else if (auto* instance = dynamic_cast<CPXCTaskInstanceEvent*>(&event))
            received = {event.GetEventType(), instance->GetHostHandle(), instance->GetTaskInstanceHandle()};
        else if (auto* task = dynamic_cast<CPXCTaskEvent*>(&event))
            received = {event.GetEventType(), task->GetHostHandle(), task->GetTaskHandle()};
        else if (auto* project = dynamic_cast<CPXCProjectEvent*>(&event))
            received = {event.GetEventType(), project->GetHostHandle(), project->GetProjectHandle()};
        m_received.push_back(received);
        return true;
    }

    // Runs the queued events and returns everything received so far.
    const std::vector<CReceived>& Drain()
    {
        // ProcessPendingEvents runs one queued event per call.
        for (;;)
        {
            {
                wxCriticalSectionLocker lock(m_pendingEventsLock);
                if (!m_pendingEvents || m_pendingEvents->IsEmpty())
                    break;
            }
            ProcessPendingEvents();
        }
        return m_received;
    }

    std::vector<wxEventType> DrainTypes()
    {
        std::vector<wxEventType> types;
        for (const CReceived& r : Drain())
            types.push_back(r.type);
        return types;
    }

private:
    std::vector<CReceived> m_received;
};
