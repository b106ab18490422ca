/*
 * Ties the daily statistics record to its ADD, UPDATE and DELETE event types; all behavior comes
 * from CRecordObject.
 */
#pragma once

#include "library/client/PXCProjectStatistic.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CProjectStatisticEvents
{
    static wxEventType Add() { return wxEVT_PXC_PROJECTSTATISTIC_ADD; }
    static wxEventType Update() { return wxEVT_PXC_PROJECTSTATISTIC_UPDATE; }
    static wxEventType Delete() { return wxEVT_PXC_PROJECTSTATISTIC_DELETE; }
};

class CProjectStatistic : public CRecordObject<CPXCProjectStatistic, CProjectStatisticEvents>
{
public:
    using CRecordObject::CRecordObject;
};
