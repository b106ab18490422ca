/*
 * Ties the task record object to the task add, update and delete event types, supplied through a
 * traits struct.
 */
#pragma once

#include "library/client/PXCTask.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CTaskEvents
{
    static wxEventType Add() { return wxEVT_PXC_TASK_ADD; }
    static wxEventType Update() { return wxEVT_PXC_TASK_UPDATE; }
    static wxEventType Delete() { return wxEVT_PXC_TASK_DELETE; }
};

class CTask : public CRecordObject<CPXCTask, CTaskEvents>
{
public:
    using CRecordObject::CRecordObject;
};
