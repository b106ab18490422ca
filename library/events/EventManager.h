#pragma once

#include <atomic>
#include <unordered_map>
#include <vector>

#include <wx/event.h>
#include <wx/thread.h>

#include "library/client/PXCTypes.h"

class CObject;
class CPXCCommandEvent;
class CPXCNotificationEventData;

// Keeps the windows' registrations and queues each fired event to the matching windows
// through the toolkit's pending-event queue, so handlers run on the GUI thread only.
class CEventManager : public wxObject
{
public:
    struct CFiredEvent
    {
        wxEventType type;
        PXCHOST host;
        const CObject* object;
    };

    CEventManager();
    ~CEventManager() override;

    int Register(wxEvtHandler* handler, wxEventType type, PXCHOST host = nullptr, const void* object = nullptr);
    // 0 when at least one registration of the calling thread was removed, else 1.
    int Unregister(wxEvtHandler* handler, wxEventType type, PXCHOST host = nullptr, const void* object = nullptr);
    bool Fire(wxEventType type, PXCHOST host, const CObject* object);
    // Raises a notice's UPDATE for a change the program made itself (its read and deleted marks), from the
    // record's handle chain alone: the notice's object is not touched, it may be gone already.
    bool FireNotificationUpdate(const CPXCNotificationEventData& notice);
    // Queues a command's answer to the windows registered for wxEVT_PXC_COMMAND_DONE on its host and subject.
    bool FireCommandDone(const CPXCCommandEvent& answer);
    std::vector<CFiredEvent> TakeFiredEvents();
    // From now on Fire raises and records nothing: the library is being torn down.
    void SetShuttingDown() { m_shuttingDown = true; }

private:
    struct CRegistration
    {
        wxEvtHandler* handler;
        wxEventType type;
        PXCHOST host;
        const void* object;
        wxThreadIdType thread;
    };
    using EventFactory = wxEvent* (*)(wxEventType type, const CObject* subject);

    std::atomic<bool> m_shuttingDown{false};
    std::unordered_map<wxEventType, EventFactory> m_factories; // set once by the constructor
    wxCriticalSection m_registrationsLock;                     // guards m_registrations
    std::vector<CRegistration> m_registrations;
    wxCriticalSection m_firedLock; // guards m_fired; taken inside m_registrationsLock
    std::vector<CFiredEvent> m_fired;
};
