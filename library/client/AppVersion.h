/*
 * Binds the app-version record type to its add, update and delete event types through
 * CRecordObject; CAppVersion only inherits its constructors.
 */
#pragma once

#include "library/client/PXCAppVersion.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CAppVersionEvents
{
    static wxEventType Add() { return wxEVT_PXC_APPVERSION_ADD; }
    static wxEventType Update() { return wxEVT_PXC_APPVERSION_UPDATE; }
    static wxEventType Delete() { return wxEVT_PXC_APPVERSION_DELETE; }
};

class CAppVersion : public CRecordObject<CPXCAppVersion, CAppVersionEvents>
{
public:
    using CRecordObject::CRecordObject;
};
