#pragma once

#include "library/client/EventData.h"

// A result: one run of a task on the host. Its fields arrive with its reply reader.
class CPXCTaskInstance : public CPXCTaskInstanceEventData
{
public:
    virtual CPXCTaskInstance& Assign(const CPXCTaskInstance& other) { return *this = other; }
    virtual bool IsEqual(const CPXCTaskInstance&) const { return true; }
    virtual bool IsDifferent(const CPXCTaskInstance& other) const { return !IsEqual(other); }
};
