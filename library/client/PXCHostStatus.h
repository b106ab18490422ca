#pragma once

#include <cstdint>

#include "library/client/EventData.h"

// The run state of one core client, read from cc_status.
class CPXCHostStatus : public CPXCHostStatusEventData
{
public:
    virtual bool IsEqual(const CPXCHostStatus& other) const;
    virtual bool IsDifferent(const CPXCHostStatus& other) const { return !IsEqual(other); }

    int32_t GetTaskMode() const { return m_taskMode; }
    void SetTaskMode(int32_t mode) { m_taskMode = mode; }

private:
    int32_t m_taskMode = 0; // task_mode
};
