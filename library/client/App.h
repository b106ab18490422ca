/*
 * Binds the app record type to its add, update and delete event types through CRecordObject; CApp
 * adds nothing of its own.
 */
#pragma once

#include "library/client/PXCApp.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CAppEvents
{
    static wxEventType Add() { return wxEVT_PXC_APP_ADD; }
    static wxEventType Update() { return wxEVT_PXC_APP_UPDATE; }
    static wxEventType Delete() { return wxEVT_PXC_APP_DELETE; }
};

class CApp : public CRecordObject<CPXCApp, CAppEvents>
{
public:
    using CRecordObject::CRecordObject;
};
