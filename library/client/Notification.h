/*
 * Wraps the notice record in a CRecordObject whose add, update and delete events are the
 * notification event types; it only inherits the base constructors.
 */
#pragma once

#include "library/client/PXCNotification.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CNotificationEvents
{
    static wxEventType Add() { return wxEVT_PXC_NOTIFICATION_ADD; }
    static wxEventType Update() { return wxEVT_PXC_NOTIFICATION_UPDATE; }
    static wxEventType Delete() { return wxEVT_PXC_NOTIFICATION_DELETE; }
};

class CNotification : public CRecordObject<CPXCNotification, CNotificationEvents>
{
public:
    using CRecordObject::CRecordObject;
};
