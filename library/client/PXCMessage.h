#pragma once

#include "library/client/EventData.h"

// An event-log message of the core client. Its fields arrive with its reply reader.
class CPXCMessage : public CPXCMessageEventData
{
public:
    virtual bool IsEqual(const CPXCMessage&) const { return true; }
    virtual bool IsDifferent(const CPXCMessage& other) const { return !IsEqual(other); }
};
