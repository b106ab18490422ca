#pragma once

#include "library/client/PXCTaskInstance.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CTaskInstanceEvents
{
    static wxEventType Add() { return wxEVT_PXC_TASKINSTANCE_ADD; }
    static wxEventType Update() { return wxEVT_PXC_TASKINSTANCE_UPDATE; }
    static wxEventType Delete() { return wxEVT_PXC_TASKINSTANCE_DELETE; }
};

class CTaskInstance : public CRecordObject<CPXCTaskInstance, CTaskInstanceEvents>
{
public:
    using CRecordObject::CRecordObject;

    // Assigning a record is this object's update: own handle, stamp and UPDATE event under the lock.
    CPXCTaskInstance& Assign(const CPXCTaskInstance& other) override
    {
        Update(other);
        return *this;
    }
};
