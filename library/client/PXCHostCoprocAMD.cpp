/*
 * Decides whether two AMD coprocessor records match, including their nested OpenCL records.
 */
#include "library/client/PXCHostCoprocAMD.h"

// Every field must match, with text compared through hashed-string equality. Any difference in the
// nested OpenCL record makes the whole record differ, which in turn makes the host's DevicesEqual
// fail.
bool CPXCHostCoprocAMD::IsEqual(const CPXCHostCoprocAMD& other) const
{
    return m_count == other.m_count && m_name == other.m_name && m_calVersion == other.m_calVersion &&
           m_hasCAL == other.m_hasCAL && m_hasOpenCL == other.m_hasOpenCL &&
           m_doublePrecision == other.m_doublePrecision && m_peakFlops == other.m_peakFlops &&
           m_target == other.m_target && m_availableRAM == other.m_availableRAM && m_localRAM == other.m_localRAM &&
           m_uncachedRemoteRAM == other.m_uncachedRemoteRAM && m_cachedRemoteRAM == other.m_cachedRemoteRAM &&
           m_engineClock == other.m_engineClock && m_memoryClock == other.m_memoryClock &&
           m_wavefrontSize == other.m_wavefrontSize && m_simdCount == other.m_simdCount &&
           m_pitchAlignment == other.m_pitchAlignment && m_surfaceAlignment == other.m_surfaceAlignment &&
           m_max1DWidth == other.m_max1DWidth && m_max2DWidth == other.m_max2DWidth &&
           m_max2DHeight == other.m_max2DHeight && m_openCL.IsEqual(other.m_openCL);
}
