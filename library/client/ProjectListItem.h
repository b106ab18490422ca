/*
 * Ties the project list entry record to its ADD, UPDATE and DELETE event types; all behavior comes
 * from CRecordObject.
 */
#pragma once

#include "library/client/PXCProjectListItem.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CProjectListItemEvents
{
    static wxEventType Add() { return wxEVT_PXC_PROJECTLISTITEM_ADD; }
    static wxEventType Update() { return wxEVT_PXC_PROJECTLISTITEM_UPDATE; }
    static wxEventType Delete() { return wxEVT_PXC_PROJECTLISTITEM_DELETE; }
};

class CProjectListItem : public CRecordObject<CPXCProjectListItem, CProjectListItemEvents>
{
public:
    using CRecordObject::CRecordObject;
};
