#include "library/client/PXCHostStatus.h"

bool CPXCHostStatus::IsEqual(const CPXCHostStatus& other) const
{
    return m_taskMode == other.m_taskMode;
}
