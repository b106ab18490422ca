#pragma once

#include "library/client/EventData.h"

// A project the core client is attached to. Its fields arrive with its reply reader.
class CPXCProject : public CPXCProjectEventData
{
public:
    virtual bool IsEqual(const CPXCProject&) const { return true; }
    virtual bool IsDifferent(const CPXCProject& other) const { return !IsEqual(other); }
};
