#pragma once

#include "library/client/EventData.h"

// A version of an application for one platform and plan class. Its fields arrive with its reply reader.
class CPXCAppVersion : public CPXCAppVersionEventData
{
public:
    virtual bool IsEqual(const CPXCAppVersion&) const { return true; }
    virtual bool IsDifferent(const CPXCAppVersion& other) const { return !IsEqual(other); }
};
