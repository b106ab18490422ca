#pragma once

#include <wx/event.h>

#include "library/events/PXCEvent.h"

// Event-table entries for the library's host events.
typedef void (wxEvtHandler::*CPXCHostEventFunction)(CPXCHostEvent&);
#define PXCHostEventHandler(func) wxEVENT_HANDLER_CAST(CPXCHostEventFunction, func)
#define EVT_PXC_HOST(type, func) wx__DECLARE_EVT1(type, wxID_ANY, PXCHostEventHandler(func))
