/*
 * Decides whether two NVIDIA coprocessor records match, including their nested OpenCL records.
 */
#include "library/client/PXCHostCoprocNvidia.h"

// The two Dimensions fields compare as whole std::array values, so all three parts must match. The
// nested OpenCL record must also match for the result to be true.
bool CPXCHostCoprocNvidia::IsEqual(const CPXCHostCoprocNvidia& other) const
{
    return m_count == other.m_count && m_name == other.m_name && m_cudaVersion == other.m_cudaVersion &&
           m_driverVersion == other.m_driverVersion && m_hasCUDA == other.m_hasCUDA &&
           m_hasOpenCL == other.m_hasOpenCL && m_peakFlops == other.m_peakFlops &&
           m_availableRAM == other.m_availableRAM && m_totalGlobalMemory == other.m_totalGlobalMemory &&
           m_totalConstantMemory == other.m_totalConstantMemory &&
           m_sharedMemoryPerBlock == other.m_sharedMemoryPerBlock && m_registersPerBlock == other.m_registersPerBlock &&
           m_warpSize == other.m_warpSize && m_memoryPitch == other.m_memoryPitch &&
           m_maxThreadsPerBlock == other.m_maxThreadsPerBlock && m_maxThreadsDim == other.m_maxThreadsDim &&
           m_maxGridSize == other.m_maxGridSize && m_clockRate == other.m_clockRate && m_major == other.m_major &&
           m_minor == other.m_minor && m_textureAlignment == other.m_textureAlignment &&
           m_deviceOverlap == other.m_deviceOverlap && m_multiprocessorCount == other.m_multiprocessorCount &&
           m_openCL.IsEqual(other.m_openCL);
}
