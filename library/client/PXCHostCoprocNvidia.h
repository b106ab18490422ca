/*
 * Declares the record for one kind of NVIDIA GPU on a host. It holds hashed strings for the name,
 * CUDA version and driver version, capability flags, memory sizes, limits and compute capability,
 * and a nested OpenCL record. Two limits are kept as three-part Dimensions arrays. Accessors store
 * values without checks, and IsEqual is what the host's list comparison calls for each pair.
 */
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include <wx/object.h>

#include "library/client/PXCHashedString.h"
#include "library/client/PXCHostCoprocOpenCL.h"

// One kind of NVIDIA GPU of a host (coproc_cuda); count says how many of them there are.
class CPXCHostCoprocNvidia : public wxObject
{
public:
    using Dimensions = std::array<uint32_t, 3>;

    // Virtual, so a subclass can change what counts as a match; the host compares its lists pair
    // by pair through it.
    virtual bool IsEqual(const CPXCHostCoprocNvidia& other) const;
    virtual bool IsDifferent(const CPXCHostCoprocNvidia& other) const { return !IsEqual(other); }

    // One record covers count identical cards; zero until set.
    uint32_t GetCount() const { return m_count; }
    void SetCount(uint32_t count) { m_count = count; }
    const wxString& GetName() const { return m_name.GetText(); }
    uint32_t GetNameHash() const { return m_name.GetHash(); }
    void SetName(CPXCHashedString name) { m_name = std::move(name); }
    // The CUDA and driver versions are separate hashed strings, each with its own hash getter.
    const wxString& GetCUDAVersion() const { return m_cudaVersion.GetText(); }
    uint32_t GetCUDAVersionHash() const { return m_cudaVersion.GetHash(); }
    void SetCUDAVersion(CPXCHashedString version) { m_cudaVersion = std::move(version); }
    const wxString& GetDriverVersion() const { return m_driverVersion.GetText(); }
    uint32_t GetDriverVersionHash() const { return m_driverVersion.GetHash(); }
    void SetDriverVersion(CPXCHashedString version) { m_driverVersion = std::move(version); }
    bool HasCUDA() const { return m_hasCUDA; }
    void SetHasCUDA(bool has) { m_hasCUDA = has; }
    bool HasOpenCL() const { return m_hasOpenCL; }
    void SetHasOpenCL(bool has) { m_hasOpenCL = has; }
    uint64_t GetPeakFlops() const { return m_peakFlops; }
    void SetPeakFlops(uint64_t flops) { m_peakFlops = flops; }
    uint64_t GetAvailableRAM() const { return m_availableRAM; }
    void SetAvailableRAM(uint64_t bytes) { m_availableRAM = bytes; }
    // Global and constant memory sizes are 64-bit byte counts, whereas the per-block figures below
    // are 32-bit.
    uint64_t GetTotalGlobalMemory() const { return m_totalGlobalMemory; }
    void SetTotalGlobalMemory(uint64_t bytes) { m_totalGlobalMemory = bytes; }
    uint64_t GetTotalConstantMemory() const { return m_totalConstantMemory; }
    void SetTotalConstantMemory(uint64_t bytes) { m_totalConstantMemory = bytes; }
    uint32_t GetSharedMemoryPerBlock() const { return m_sharedMemoryPerBlock; }
    void SetSharedMemoryPerBlock(uint32_t bytes) { m_sharedMemoryPerBlock = bytes; }
    uint32_t GetRegistersPerBlock() const { return m_registersPerBlock; }
    void SetRegistersPerBlock(uint32_t count) { m_registersPerBlock = count; }
    uint32_t GetWarpSize() const { return m_warpSize; }
    void SetWarpSize(uint32_t size) { m_warpSize = size; }
    uint32_t GetMemoryPitch() const { return m_memoryPitch; }
    void SetMemoryPitch(uint32_t pitch) { m_memoryPitch = pitch; }
    uint32_t GetMaxThreadsPerBlock() const { return m_maxThreadsPerBlock; }
    void SetMaxThreadsPerBlock(uint32_t count) { m_maxThreadsPerBlock = count; }
    // Returns all three values at once by reference; the order of the parts is kept exactly as it
    // was set.
    const Dimensions& GetMaxThreadsDim() const { return m_maxThreadsDim; }
    // Replaces all three parts together; there is no way to set one part alone.
    void SetMaxThreadsDim(const Dimensions& dimensions) { m_maxThreadsDim = dimensions; }
    const Dimensions& GetMaxGridSize() const { return m_maxGridSize; }
    void SetMaxGridSize(const Dimensions& size) { m_maxGridSize = size; }
    uint32_t GetClockRate() const { return m_clockRate; }
    void SetClockRate(uint32_t rate) { m_clockRate = rate; }
    // Major and minor are separate numbers, and IsEqual requires both to match.
    uint32_t GetMajor() const { return m_major; }
    void SetMajor(uint32_t major) { m_major = major; }
    uint32_t GetMinor() const { return m_minor; }
    void SetMinor(uint32_t minor) { m_minor = minor; }
    uint32_t GetTextureAlignment() const { return m_textureAlignment; }
    void SetTextureAlignment(uint32_t alignment) { m_textureAlignment = alignment; }
    // Kept as a number rather than a bool, so any value reported is stored unchanged.
    uint32_t GetDeviceOverlap() const { return m_deviceOverlap; }
    void SetDeviceOverlap(uint32_t overlap) { m_deviceOverlap = overlap; }
    uint32_t GetMultiprocessorCount() const { return m_multiprocessorCount; }
    void SetMultiprocessorCount(uint32_t count) { m_multiprocessorCount = count; }
    const CPXCHostCoprocOpenCL& GetOpenCL() const { return m_openCL; }
    void SetOpenCL(const CPXCHostCoprocOpenCL& device) { m_openCL = device; }

private:
    uint32_t m_count = 0;                // count
    CPXCHashedString m_name;             // name
    CPXCHashedString m_cudaVersion;      // cudaVersion
    CPXCHashedString m_driverVersion;    // drvVersion
    bool m_hasCUDA = false;              // have_cuda
    bool m_hasOpenCL = false;            // have_opencl
    uint64_t m_peakFlops = 0;            // peak_flops
    uint64_t m_availableRAM = 0;         // available_ram
    uint64_t m_totalGlobalMemory = 0;    // totalGlobalMem
    uint64_t m_totalConstantMemory = 0;  // totalConstMem
    uint32_t m_sharedMemoryPerBlock = 0; // sharedMemPerBlock
    uint32_t m_registersPerBlock = 0;    // regsPerBlock
    uint32_t m_warpSize = 0;             // warpSize
    uint32_t m_memoryPitch = 0;          // memPitch
    uint32_t m_maxThreadsPerBlock = 0;   // maxThreadsPerBlock
    Dimensions m_maxThreadsDim{};        // maxThreadsDim, three numbers in one text
    Dimensions m_maxGridSize{};          // maxGridSize, likewise
    uint32_t m_clockRate = 0;            // clockRate
    uint32_t m_major = 0;                // major
    uint32_t m_minor = 0;                // minor
    uint32_t m_textureAlignment = 0;     // textureAlignment
    uint32_t m_deviceOverlap = 0;        // deviceOverlap
    uint32_t m_multiprocessorCount = 0;  // multiProcessorCount
    CPXCHostCoprocOpenCL m_openCL;       // coproc_opencl
};
