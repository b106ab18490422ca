#pragma once

#include "library/client/EventData.h"

// A workunit. Its fields arrive with its reply reader.
class CPXCTask : public CPXCTaskEventData
{
public:
    virtual bool IsEqual(const CPXCTask&) const { return true; }
    virtual bool IsDifferent(const CPXCTask& other) const { return !IsEqual(other); }
};
