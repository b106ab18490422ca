#pragma once

#include "library/client/EventData.h"

// An entry of the all-projects list. Its fields arrive with its reply reader.
class CPXCProjectListItem : public CPXCProjectListItemEventData
{
public:
    virtual bool IsEqual(const CPXCProjectListItem&) const { return true; }
    virtual bool IsDifferent(const CPXCProjectListItem& other) const { return !IsEqual(other); }
};
