#pragma once

#include <wx/event.h>

#include "library/client/EventData.h"

// A library event carries only the handle chain of its subject; handlers copy the current
// record out through the facade. wxEvent comes first so event-table casts keep the address.
template <class Data> class CPXCEvent : public wxEvent, public Data
{
public:
    explicit CPXCEvent(wxEventType type = wxEVT_NULL) : wxEvent(wxID_ANY, type) {}
    CPXCEvent(wxEventType type, const Data& data) : wxEvent(wxID_ANY, type), Data(data) {}

    wxEvent* Clone() const override { return new CPXCEvent(*this); }
};

using CPXCAppEvent = CPXCEvent<CPXCAppEventData>;
using CPXCAppVersionEvent = CPXCEvent<CPXCAppVersionEventData>;
using CPXCHostEvent = CPXCEvent<CPXCHostEventData>;
using CPXCHostStatusEvent = CPXCEvent<CPXCHostStatusEventData>;
using CPXCMessageEvent = CPXCEvent<CPXCMessageEventData>;
using CPXCNotificationEvent = CPXCEvent<CPXCNotificationEventData>;
using CPXCProjectEvent = CPXCEvent<CPXCProjectEventData>;
using CPXCProjectStatisticEvent = CPXCEvent<CPXCProjectStatisticEventData>;
using CPXCTaskEvent = CPXCEvent<CPXCTaskEventData>;
using CPXCTaskInstanceEvent = CPXCEvent<CPXCTaskInstanceEventData>;
using CPXCTransferEvent = CPXCEvent<CPXCTransferEventData>;
