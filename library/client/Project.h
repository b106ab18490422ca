#pragma once

#include "library/client/PXCProject.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CProjectEvents
{
    static wxEventType Add() { return wxEVT_PXC_PROJECT_ADD; }
    static wxEventType Update() { return wxEVT_PXC_PROJECT_UPDATE; }
    static wxEventType Delete() { return wxEVT_PXC_PROJECT_DELETE; }
};

class CProject : public CRecordObject<CPXCProject, CProjectEvents>
{
public:
    using CRecordObject::CRecordObject;
};
