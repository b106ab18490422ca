#pragma once

#include "library/client/PXCHostStatus.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CHostStatusEvents
{
    static wxEventType Add() { return wxEVT_NULL; }
    static wxEventType Update() { return wxEVT_PXC_HOSTSTATUS_UPDATE; }
    static wxEventType Delete() { return wxEVT_NULL; }
};

// The host's status object, embedded in its host and living as long as it.
class CHostStatus : public CRecordObject<CPXCHostStatus, CHostStatusEvents>
{
};
