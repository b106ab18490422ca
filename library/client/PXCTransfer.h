#pragma once

#include "library/client/EventData.h"

// A file transfer. Its fields arrive with its reply reader.
class CPXCTransfer : public CPXCTransferEventData
{
public:
    virtual bool IsEqual(const CPXCTransfer&) const { return true; }
    virtual bool IsDifferent(const CPXCTransfer& other) const { return !IsEqual(other); }
};
