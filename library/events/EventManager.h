#pragma once

#include <atomic>
#include <functional>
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
    // Called inside Fire, on the firing thread and under the registrations lock: it must not block or fire.
    using Subscriber = std::function<void(PXCHOST host, const CObject* object)>;

    CEventManager();
    ~CEventManager() override;

    int Register(wxEvtHandler* handler, wxEventType type, PXCHOST host = nullptr, const void* object = nullptr);
    // 0 when at least one registration of the calling thread was removed, else 1.
    int Unregister(wxEvtHandler* handler, wxEventType type, PXCHOST host = nullptr, const void* object = nullptr);
    bool Fire(wxEventType type, PXCHOST host, const CObject* object);
    // Raises a notice's UPDATE for a change the program made itself (its read and deleted marks), from the
    // record's handle chain alone: the notice's object is not touched, it may be gone already.
    bool FireNotificationUpdate(const CPXCNotificationEventData& notice);
    // For the library's own parts that act on an event at once, such as the scheduler on connect requests.
    void Subscribe(wxEventType type, const void* owner, Subscriber subscriber);
    void Unsubscribe(wxEventType type, const void* owner);
    // Queues a command's answer to the windows registered for wxEVT_PXC_COMMAND_DONE on its host and subject.
    bool FireCommandDone(const CPXCCommandEvent& answer);
    // From now on Fire raises nothing and calls no subscriber: the library is being torn down.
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
    struct CSubscription
    {
        wxEventType type;
        const void* owner;
        Subscriber subscriber;
    };
    using EventFactory = wxEvent* (*)(wxEventType type, const CObject* subject);

    std::atomic<bool> m_shuttingDown{false};
    std::unordered_map<wxEventType, EventFactory> m_factories; // set once by the constructor
    wxCriticalSection m_registrationsLock;                     // guards m_registrations and m_subscriptions
    std::vector<CRegistration> m_registrations;
    std::vector<CSubscription> m_subscriptions;
};
