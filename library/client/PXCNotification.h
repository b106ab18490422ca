#pragma once

#include "library/client/EventData.h"

// A notice. Its fields arrive with its reply reader.
class CPXCNotification : public CPXCNotificationEventData
{
public:
    virtual bool IsEqual(const CPXCNotification&) const { return true; }
    virtual bool IsDifferent(const CPXCNotification& other) const { return !IsEqual(other); }
};
