/*
 * Maps raw run-mode, suspend-reason and network-status numbers onto accepted values, turning
 * anything out of range into 0. It also compares two status records field by field.
 */
#include "library/client/PXCHostStatus.h"

// Values 1 through 4 pass unchanged and all others become 0: 3 gives 3, while 5 or -1 gives 0.
int32_t CPXCHostStatus::AllowedRunMode(int32_t mode)
{
    return mode >= 1 && mode <= 4 ? mode : 0;
}

// Accepts only a single power of two up to 4096: 8 passes, 12 (8 plus 4) gives 0, and 8192 gives
// 0.
int32_t CPXCHostStatus::AllowedSuspendReason(int32_t reason)
{
    // Subtracting 1 and masking clears the lowest set bit, which leaves zero only for a single-bit
    // value. The reason > 0 test runs first, so 0 and negatives are rejected before the
    // subtraction.
    const bool singleBit = reason > 0 && (reason & (reason - 1)) == 0;
    return singleBit && reason <= 4096 ? reason : 0;
}

// Values 1 through 3 pass unchanged and everything else becomes 0: 2 gives 2, 4 gives 0.
int32_t CPXCHostStatus::AllowedNetworkStatus(int32_t status)
{
    return status >= 1 && status <= 3 ? status : 0;
}

// Every mode, its permanent flag and delay, each suspend reason and the attach flag must all match
// for the records to count as equal.
bool CPXCHostStatus::IsEqual(const CPXCHostStatus& other) const
{
    return m_networkStatus == other.m_networkStatus && m_taskSuspendReason == other.m_taskSuspendReason &&
           m_taskMode == other.m_taskMode && m_taskModePermanent == other.m_taskModePermanent &&
           m_taskModeDelay == other.m_taskModeDelay && m_gpuSuspendReason == other.m_gpuSuspendReason &&
           m_gpuMode == other.m_gpuMode && m_gpuModePermanent == other.m_gpuModePermanent &&
           m_gpuModeDelay == other.m_gpuModeDelay && m_networkSuspendReason == other.m_networkSuspendReason &&
           m_networkMode == other.m_networkMode && m_networkModePermanent == other.m_networkModePermanent &&
           m_networkModeDelay == other.m_networkModeDelay && m_attachDisallowed == other.m_attachDisallowed;
}
