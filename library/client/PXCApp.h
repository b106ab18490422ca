#pragma once

#include "library/client/EventData.h"

// An application of a project. Its fields arrive with its reply reader.
class CPXCApp : public CPXCAppEventData
{
public:
    virtual bool IsEqual(const CPXCApp&) const { return true; }
    virtual bool IsDifferent(const CPXCApp& other) const { return !IsEqual(other); }
};
