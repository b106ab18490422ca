/*
 * Registers a handler with the library's event manager for a list of event types, filtered by host
 * and object. It remembers what it registered, so that Unsubscribe removes exactly those
 * registrations.
 */
#include "app/base/LibrarySubscription.h"

#include <utility>

#include "library/client/PXCClient.h"
#include "library/events/EventManager.h"

CLibrarySubscription::CLibrarySubscription(wxEvtHandler* handler, std::vector<wxEventType> types, PXCHOST host,
                                           const void* object)
{
    Subscribe(handler, std::move(types), host, object);
}

void CLibrarySubscription::Subscribe(wxEvtHandler* handler, std::vector<wxEventType> types, PXCHOST host,
                                     const void* object)
{
    // Earlier registrations are removed first, so subscribing again never leaves the handler
    // registered twice.
    Unsubscribe();
    CEventManager* events = CPXCClient::GetEventManager();
    // Without an event manager nothing is registered and the list stays empty, so Unsubscribe has
    // nothing to undo.
    if (!events)
        return;
    m_handler = handler;
    m_types = std::move(types);
    m_host = host;
    m_object = object;
    for (wxEventType type : m_types)
        events->Register(m_handler, type, m_host, m_object);
}

void CLibrarySubscription::Unsubscribe()
{
    // The library may be gone already when the last windows close.
    CEventManager* events = CPXCClient::GetEventManager();
    if (events)
    {
        for (wxEventType type : m_types)
            events->Unregister(m_handler, type, m_host, m_object);
    }
    // Cleared even when the manager is gone, so a later call unregisters nothing.
    m_types.clear();
}
