/*
 * Declares, for each library event class, a handler method type, a cast macro and an event-table
 * macro, following the pattern wxWidgets uses for its own event classes. With them a static event
 * table can bind a method that takes the specific event class, not a base wxEvent. Every EVT_PXC_*
 * entry matches any window id, so only the event type selects the handler.
 */
#pragma once

#include <wx/event.h>

#include "library/events/PXCCommandEvent.h"
#include "library/events/PXCEvent.h"

// Event-table entries for the library's events.
typedef void (wxEvtHandler::*CPXCHostEventFunction)(CPXCHostEvent&);
// The static cast inside wxEVENT_HANDLER_CAST stops compilation when a method takes a different
// event class than the typedef names, before it is stored as a generic event function.
#define PXCHostEventHandler(func) wxEVENT_HANDLER_CAST(CPXCHostEventFunction, func)
// A table entry for `type` from any id; one such entry is needed per event type handled.
#define EVT_PXC_HOST(type, func) wx__DECLARE_EVT1(type, wxID_ANY, PXCHostEventHandler(func))

typedef void (wxEvtHandler::*CPXCHostStatusEventFunction)(CPXCHostStatusEvent&);
#define PXCHostStatusEventHandler(func) wxEVENT_HANDLER_CAST(CPXCHostStatusEventFunction, func)
#define EVT_PXC_HOSTSTATUS(type, func) wx__DECLARE_EVT1(type, wxID_ANY, PXCHostStatusEventHandler(func))

typedef void (wxEvtHandler::*CPXCTaskInstanceEventFunction)(CPXCTaskInstanceEvent&);
#define PXCTaskInstanceEventHandler(func) wxEVENT_HANDLER_CAST(CPXCTaskInstanceEventFunction, func)
#define EVT_PXC_TASKINSTANCE(type, func) wx__DECLARE_EVT1(type, wxID_ANY, PXCTaskInstanceEventHandler(func))

typedef void (wxEvtHandler::*CPXCTransferEventFunction)(CPXCTransferEvent&);
#define PXCTransferEventHandler(func) wxEVENT_HANDLER_CAST(CPXCTransferEventFunction, func)
#define EVT_PXC_TRANSFER(type, func) wx__DECLARE_EVT1(type, wxID_ANY, PXCTransferEventHandler(func))

typedef void (wxEvtHandler::*CPXCMessageEventFunction)(CPXCMessageEvent&);
#define PXCMessageEventHandler(func) wxEVENT_HANDLER_CAST(CPXCMessageEventFunction, func)
#define EVT_PXC_MESSAGE(type, func) wx__DECLARE_EVT1(type, wxID_ANY, PXCMessageEventHandler(func))

typedef void (wxEvtHandler::*CPXCProjectEventFunction)(CPXCProjectEvent&);
#define PXCProjectEventHandler(func) wxEVENT_HANDLER_CAST(CPXCProjectEventFunction, func)
#define EVT_PXC_PROJECT(type, func) wx__DECLARE_EVT1(type, wxID_ANY, PXCProjectEventHandler(func))

typedef void (wxEvtHandler::*CPXCNotificationEventFunction)(CPXCNotificationEvent&);
#define PXCNotificationEventHandler(func) wxEVENT_HANDLER_CAST(CPXCNotificationEventFunction, func)
#define EVT_PXC_NOTIFICATION(type, func) wx__DECLARE_EVT1(type, wxID_ANY, PXCNotificationEventHandler(func))

typedef void (wxEvtHandler::*CPXCCommandEventFunction)(CPXCCommandEvent&);
#define PXCCommandEventHandler(func) wxEVENT_HANDLER_CAST(CPXCCommandEventFunction, func)
#define EVT_PXC_COMMAND(type, func) wx__DECLARE_EVT1(type, wxID_ANY, PXCCommandEventHandler(func))
