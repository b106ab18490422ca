#pragma once

#include "library/client/ObjectList.h"
#include "library/client/PXCProject.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CProjectEvents
{
    static wxEventType Add() { return wxEVT_PXC_PROJECT_ADD; }
    static wxEventType Update() { return wxEVT_PXC_PROJECT_UPDATE; }
    static wxEventType Delete() { return wxEVT_PXC_PROJECT_DELETE; }
};

// A project of a host, owning its daily statistics; they are deleted with it, without events.
class CProject : public CRecordObject<CPXCProject, CProjectEvents>
{
public:
    using CRecordObject::CRecordObject;

    // As for every object, but a project waiting for its next scheduler contact announces an UPDATE on every
    // refresh, so that displays can count the wait down; true only when equal and not waiting.
    bool UpdateIfChanged(const CPXCProject& record);

    CObjectList& GetStatistics() { return m_statistics; }

private:
    CObjectList m_statistics; // of CProjectStatistic
};
