/*
 * Decides whether two OpenCL device records match field by field.
 */
#include "library/client/PXCHostCoprocOpenCL.h"

// Each field must match, and text fields compare through hashed-string equality. The AMD and
// NVIDIA records call this for their nested OpenCL record.
bool CPXCHostCoprocOpenCL::IsEqual(const CPXCHostCoprocOpenCL& other) const
{
    return m_name == other.m_name && m_vendor == other.m_vendor && m_vendorId == other.m_vendorId &&
           m_available == other.m_available && m_halfFPConfig == other.m_halfFPConfig &&
           m_singleFPConfig == other.m_singleFPConfig && m_doubleFPConfig == other.m_doubleFPConfig &&
           m_littleEndian == other.m_littleEndian && m_executionCapabilities == other.m_executionCapabilities &&
           m_extensions == other.m_extensions && m_globalMemorySize == other.m_globalMemorySize &&
           m_localMemorySize == other.m_localMemorySize && m_maxClockFrequency == other.m_maxClockFrequency &&
           m_maxComputeUnits == other.m_maxComputeUnits && m_platformVersion == other.m_platformVersion &&
           m_deviceVersion == other.m_deviceVersion && m_driverVersion == other.m_driverVersion;
}
