#pragma once

#include <vector>

#include <wx/event.h>

#include "library/client/PXCTypes.h"
#include "library/events/EventTypes.h"
#include "library/events/PXCCommandEvent.h"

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
        if (auto* answer = dynamic_cast<CPXCCommandEvent*>(&event))
        {
            m_answers.push_back(*answer);
            received.host = answer->GetHostHandle();
            received.object = answer->GetSubject();
        }
        else if (auto* host = dynamic_cast<CPXCHostEvent*>(&event))
            received.host = host->GetHostHandle();
        else if (!(Record<CPXCHostStatusEvent>(event, received, &CPXCHostStatusEvent::GetHostStatusHandle) ||
                   Record<CPXCTaskInstanceEvent>(event, received, &CPXCTaskInstanceEvent::GetTaskInstanceHandle) ||
                   Record<CPXCTaskEvent>(event, received, &CPXCTaskEvent::GetTaskHandle) ||
                   Record<CPXCAppVersionEvent>(event, received, &CPXCAppVersionEvent::GetAppVersionHandle) ||
                   Record<CPXCAppEvent>(event, received, &CPXCAppEvent::GetAppHandle) ||
                   Record<CPXCProjectStatisticEvent>(event, received,
                                                     &CPXCProjectStatisticEvent::GetProjectStatisticHandle) ||
                   Record<CPXCProjectEvent>(event, received, &CPXCProjectEvent::GetProjectHandle) ||
                   Record<CPXCTransferEvent>(event, received, &CPXCTransferEvent::GetTransferHandle) ||
                   Record<CPXCMessageEvent>(event, received, &CPXCMessageEvent::GetMessageHandle) ||
                   Record<CPXCNotificationEvent>(event, received, &CPXCNotificationEvent::GetNotificationHandle)))
            received.host = nullptr;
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

    // The commands' answers among the events received so far.
    const std::vector<CPXCCommandEvent>& DrainAnswers()
    {
        Drain();
        return m_answers;
    }

    std::vector<wxEventType> DrainTypes()
    {
        std::vector<wxEventType> types;
        for (const CReceived& r : Drain())
            types.push_back(r.type);
        return types;
    }

private:
    // Fills `received` from an event of class Event; false for an event of another class.
    template <class Event, class Getter> static bool Record(wxEvent& event, CReceived& received, Getter own)
    {
        auto* typed = dynamic_cast<Event*>(&event);
        if (!typed)
            return false;
        received.host = typed->GetHostHandle();
        received.object = (typed->*own)();
        return true;
    }

    std::vector<CReceived> m_received;
    std::vector<CPXCCommandEvent> m_answers;
};
