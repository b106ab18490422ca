#pragma once

#include "library/client/PXCMessage.h"
#include "library/client/RecordObject.h"
#include "library/events/EventTypes.h"

struct CMessageEvents
{
    static wxEventType Add() { return wxEVT_PXC_MESSAGE_ADD; }
    static wxEventType Update() { return wxEVT_PXC_MESSAGE_UPDATE; }
    static wxEventType Delete() { return wxEVT_PXC_MESSAGE_DELETE; }
};

class CMessage : public CRecordObject<CPXCMessage, CMessageEvents>
{
public:
    using CRecordObject::CRecordObject;

    // At full speed thousands of messages leave a second and wait 10 s for their deletion: a retired message
    // keeps its handle usable but gives back its texts at once.
    void Recycle() override
    {
        {
            CObjectLocker lock(m_lock);
            SetBody({});
            SetProjectName({});
        }
        CRecordObject::Recycle();
    }
};
