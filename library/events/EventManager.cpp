/*
 * Routes library events to windows and to in-library subscribers. Registrations pair a handler and
 * event type with an optional host and object; each fire walks them under one critical section and
 * queues a newly built event to every match with wxQueueEvent, which takes ownership. Events for
 * Fire come from factories keyed by type and filled once by the constructor, while notice updates
 * and command answers bring their own event. Every fire path first checks the shutdown flag.
 */
#include "library/events/EventManager.h"

#include <algorithm>

#include "library/client/Object.h"
#include "library/events/EventTypes.h"

namespace
{
// When the subject is also a Data, its Data part is copied into the event; otherwise the event
// keeps a default Data.
template <class Data> wxEvent* MakeEvent(wxEventType type, const CObject* subject)
{
    auto* event = new CPXCEvent<Data>(type);
    if (const auto* data = dynamic_cast<const Data*>(subject))
        static_cast<Data&>(*event) = *data;
    return event;
}

// A type listed again maps to the last Data given.
template <class Data>
void AddFactories(std::unordered_map<wxEventType, wxEvent* (*)(wxEventType, const CObject*)>& map,
                  std::initializer_list<wxEventType> types)
{
    for (wxEventType type : types)
        map[type] = &MakeEvent<Data>;
}
} // namespace

// Types missing here, such as wxEVT_PXC_COMMAND_DONE, have no factory: Fire still counts their
// registrations as matches but queues nothing.
CEventManager::CEventManager()
{
    AddFactories<CPXCAppEventData>(
        m_factories, {wxEVT_PXC_APP_ADD, wxEVT_PXC_APP_DELETE, wxEVT_PXC_APP_UPDATE, wxEVT_PXC_APP_BULKUPDATE});
    AddFactories<CPXCAppVersionEventData>(m_factories, {wxEVT_PXC_APPVERSION_ADD, wxEVT_PXC_APPVERSION_DELETE,
                                                        wxEVT_PXC_APPVERSION_UPDATE, wxEVT_PXC_APPVERSION_BULKUPDATE});
    AddFactories<CPXCHostEventData>(m_factories, {wxEVT_PXC_HOST_ADD, wxEVT_PXC_HOST_UPDATE, wxEVT_PXC_HOST_BULKUPDATE,
                                                  wxEVT_PXC_HOST_CONNECTING, wxEVT_PXC_HOST_CONNECTED,
                                                  wxEVT_PXC_HOST_DISCONNECTED, wxEVT_PXC_HOST_CONNECTIONFAILURE,
                                                  wxEVT_PXC_HOST_AUTHENTICATIONFAILURE, wxEVT_PXC_HOST_VERSIONFAILURE});
    AddFactories<CPXCHostStatusEventData>(m_factories, {wxEVT_PXC_HOSTSTATUS_UPDATE});
    AddFactories<CPXCMessageEventData>(m_factories, {wxEVT_PXC_MESSAGE_ADD, wxEVT_PXC_MESSAGE_DELETE,
                                                     wxEVT_PXC_MESSAGE_UPDATE, wxEVT_PXC_MESSAGE_BULKUPDATE});
    AddFactories<CPXCNotificationEventData>(m_factories,
                                            {wxEVT_PXC_NOTIFICATION_ADD, wxEVT_PXC_NOTIFICATION_DELETE,
                                             wxEVT_PXC_NOTIFICATION_UPDATE, wxEVT_PXC_NOTIFICATION_BULKUPDATE});
    AddFactories<CPXCProjectEventData>(m_factories, {wxEVT_PXC_PROJECT_ADD, wxEVT_PXC_PROJECT_DELETE,
                                                     wxEVT_PXC_PROJECT_UPDATE, wxEVT_PXC_PROJECT_BULKUPDATE});
    AddFactories<CPXCProjectStatisticEventData>(
        m_factories, {wxEVT_PXC_PROJECTSTATISTIC_ADD, wxEVT_PXC_PROJECTSTATISTIC_DELETE,
                      wxEVT_PXC_PROJECTSTATISTIC_UPDATE, wxEVT_PXC_PROJECTSTATISTIC_BULKUPDATE});
    AddFactories<CPXCTaskEventData>(
        m_factories, {wxEVT_PXC_TASK_ADD, wxEVT_PXC_TASK_DELETE, wxEVT_PXC_TASK_UPDATE, wxEVT_PXC_TASK_BULKUPDATE});
    AddFactories<CPXCTaskInstanceEventData>(m_factories,
                                            {wxEVT_PXC_TASKINSTANCE_ADD, wxEVT_PXC_TASKINSTANCE_DELETE,
                                             wxEVT_PXC_TASKINSTANCE_UPDATE, wxEVT_PXC_TASKINSTANCE_BULKUPDATE});
    AddFactories<CPXCTransferEventData>(m_factories, {wxEVT_PXC_TRANSFER_ADD, wxEVT_PXC_TRANSFER_DELETE,
                                                      wxEVT_PXC_TRANSFER_UPDATE, wxEVT_PXC_TRANSFER_BULKUPDATE});
}

CEventManager::~CEventManager()
{
    wxCriticalSectionLocker lock(m_registrationsLock);
    m_registrations.clear();
    m_subscriptions.clear();
}

// Duplicates are kept, so a handler registered twice receives each event twice; the calling thread
// is stored because Unregister matches on it. Always returns 0.
int CEventManager::Register(wxEvtHandler* handler, wxEventType type, PXCHOST host, const void* object)
{
    wxCriticalSectionLocker lock(m_registrationsLock);
    m_registrations.push_back({handler, type, host, object, wxThread::GetCurrentId()});
    return 0;
}

int CEventManager::Unregister(wxEvtHandler* handler, wxEventType type, PXCHOST host, const void* object)
{
    const wxThreadIdType thread = wxThread::GetCurrentId();
    wxCriticalSectionLocker lock(m_registrationsLock);
    const auto end = std::remove_if(m_registrations.begin(), m_registrations.end(),
                                    [&](const CRegistration& r)
                                    {
                                        // A null host or object is a wildcard: with (h, T, hostA,
                                        // obj1) and (h, T, hostA, obj2) registered, Unregister(h,
                                        // T, hostA) removes both, but only if they were made from
                                        // this thread.
                                        return r.handler == handler && r.type == type && r.thread == thread &&
                                               (!host || r.host == host) && (!object || r.object == object);
                                    });
    const bool removed = end != m_registrations.end();
    m_registrations.erase(end, m_registrations.end());
    return removed ? 0 : 1;
}

// The result says whether a window registration matched, whatever the factory or subscribers did.
bool CEventManager::Fire(wxEventType type, PXCHOST host, const CObject* object)
{
    // Checked before taking the lock; after SetShuttingDown nothing is queued and no subscriber
    // runs.
    if (m_shuttingDown)
        return false;

    bool matched = false;
    wxCriticalSectionLocker lock(m_registrationsLock);
    const auto factory = m_factories.find(type);
    // Host events and BULKUPDATEs come without an object; only a host subject fills their chain.
    const CObject* subject = object ? object : FromHandle(host);
    for (const CRegistration& r : m_registrations)
    {
        // A registration's own null host or object matches any, so one with a host but no object
        // gets every event of the type on that host.
        if (r.type != type || (r.host && r.host != host) || (r.object && r.object != object))
            continue;
        matched = true;
        // Each match gets its own event because the queue takes ownership of it.
        if (factory != m_factories.end())
            wxQueueEvent(r.handler, factory->second(type, subject));
    }
    // Subscribers run for every event of the type, whatever its host or object, still under the
    // lock, and do not affect the result.
    for (const CSubscription& s : m_subscriptions)
        if (s.type == type)
            s.subscriber(host, object);
    return matched;
}

// Builds the event straight from the notice's data, so no object is looked up or read.
bool CEventManager::FireNotificationUpdate(const CPXCNotificationEventData& notice)
{
    if (m_shuttingDown)
        return false;

    const PXCHOST host = notice.GetHostHandle();
    const void* object = notice.GetNotificationHandle();
    bool matched = false;
    wxCriticalSectionLocker lock(m_registrationsLock);
    for (const CRegistration& r : m_registrations)
    {
        if (r.type != wxEVT_PXC_NOTIFICATION_UPDATE || (r.host && r.host != host) || (r.object && r.object != object))
            continue;
        matched = true;
        // A fresh copy per handler, since each queued event is owned by its handler's queue.
        wxQueueEvent(r.handler, new CPXCNotificationEvent(wxEVT_PXC_NOTIFICATION_UPDATE, notice));
    }
    return matched;
}

// The answer's own event type picks the registrations; the caller keeps answer, so each match is
// queued a clone.
bool CEventManager::FireCommandDone(const CPXCCommandEvent& answer)
{
    if (m_shuttingDown)
        return false;

    const PXCHOST host = answer.GetHostHandle();
    const void* object = answer.GetSubject();
    bool matched = false;
    wxCriticalSectionLocker lock(m_registrationsLock);
    for (const CRegistration& r : m_registrations)
    {
        if (r.type != answer.GetEventType() || (r.host && r.host != host) || (r.object && r.object != object))
            continue;
        matched = true;
        wxQueueEvent(r.handler, answer.Clone());
    }
    return matched;
}

// Type and owner together form the key Unsubscribe removes by; subscribing the same pair twice
// adds two entries, which one Unsubscribe removes together.
void CEventManager::Subscribe(wxEventType type, const void* owner, Subscriber subscriber)
{
    wxCriticalSectionLocker lock(m_registrationsLock);
    m_subscriptions.push_back({type, owner, std::move(subscriber)});
}

void CEventManager::Unsubscribe(wxEventType type, const void* owner)
{
    wxCriticalSectionLocker lock(m_registrationsLock);
    m_subscriptions.erase(std::remove_if(m_subscriptions.begin(), m_subscriptions.end(),
                                         [&](const CSubscription& s) { return s.type == type && s.owner == owner; }),
                          m_subscriptions.end());
}
