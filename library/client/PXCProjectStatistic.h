#pragma once

#include "library/client/EventData.h"

// One day of a project's credit statistics. Its fields arrive with its reply reader.
class CPXCProjectStatistic : public CPXCProjectStatisticEventData
{
public:
    virtual bool IsEqual(const CPXCProjectStatistic&) const { return true; }
    virtual bool IsDifferent(const CPXCProjectStatistic& other) const { return !IsEqual(other); }
};
