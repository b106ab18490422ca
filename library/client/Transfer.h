/*
 * Ties the transfer record object to the transfer add, update and delete event types, supplied
 * through a traits struct.
 */
#pragma once

#include "library/client/PXCTransfer.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CTransferEvents
{
    static wxEventType Add() { return wxEVT_PXC_TRANSFER_ADD; }
    static wxEventType Update() { return wxEVT_PXC_TRANSFER_UPDATE; }
    static wxEventType Delete() { return wxEVT_PXC_TRANSFER_DELETE; }
};

class CTransfer : public CRecordObject<CPXCTransfer, CTransferEvents>
{
public:
    using CRecordObject::CRecordObject;
};
