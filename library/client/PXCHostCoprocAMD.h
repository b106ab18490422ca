/*
 * Declares the record for one kind of AMD GPU on a host. It holds hashed strings for the name and
 * CAL version, capability flags, sizes, clocks and limits, and a nested OpenCL record. Accessors
 * get and set plain values without validation. The host keeps these records in a vector and
 * compares two lists by calling IsEqual pair by pair in order.
 */
#pragma once

#include <cstdint>
#include <utility>

#include <wx/object.h>

#include "library/client/PXCHashedString.h"
#include "library/client/PXCHostCoprocOpenCL.h"

// One kind of AMD GPU of a host (coproc_ati); count says how many of them there are.
class CPXCHostCoprocAMD : public wxObject
{
public:
    // Virtual, so a subclass can widen or narrow what counts as a match; the host's list
    // comparison calls it on each pair.
    virtual bool IsEqual(const CPXCHostCoprocAMD& other) const;
    virtual bool IsDifferent(const CPXCHostCoprocAMD& other) const { return !IsEqual(other); }

    // A single record stands for count identical devices; zero is the default until a value is
    // set.
    uint32_t GetCount() const { return m_count; }
    void SetCount(uint32_t count) { m_count = count; }
    const wxString& GetName() const { return m_name.GetText(); }
    uint32_t GetNameHash() const { return m_name.GetHash(); }
    void SetName(CPXCHashedString name) { m_name = std::move(name); }
    const wxString& GetCALVersion() const { return m_calVersion.GetText(); }
    uint32_t GetCALVersionHash() const { return m_calVersion.GetHash(); }
    void SetCALVersion(CPXCHashedString version) { m_calVersion = std::move(version); }
    // HasCAL and the CAL version string are set independently, and nothing here keeps them
    // consistent.
    bool HasCAL() const { return m_hasCAL; }
    void SetHasCAL(bool has) { m_hasCAL = has; }
    bool HasOpenCL() const { return m_hasOpenCL; }
    void SetHasOpenCL(bool has) { m_hasOpenCL = has; }
    bool HasDoublePrecision() const { return m_doublePrecision; }
    void SetDoublePrecision(bool has) { m_doublePrecision = has; }
    // Held in 64 bits because peak floating-point rates exceed the 32-bit range.
    uint64_t GetPeakFlops() const { return m_peakFlops; }
    void SetPeakFlops(uint64_t flops) { m_peakFlops = flops; }
    uint32_t GetTarget() const { return m_target; }
    void SetTarget(uint32_t target) { m_target = target; }
    // RAM figures are byte counts in 64 bits, so cards with more than 4 GiB fit.
    uint64_t GetAvailableRAM() const { return m_availableRAM; }
    void SetAvailableRAM(uint64_t bytes) { m_availableRAM = bytes; }
    uint64_t GetLocalRAM() const { return m_localRAM; }
    void SetLocalRAM(uint64_t bytes) { m_localRAM = bytes; }
    uint64_t GetUncachedRemoteRAM() const { return m_uncachedRemoteRAM; }
    void SetUncachedRemoteRAM(uint64_t bytes) { m_uncachedRemoteRAM = bytes; }
    uint64_t GetCachedRemoteRAM() const { return m_cachedRemoteRAM; }
    void SetCachedRemoteRAM(uint64_t bytes) { m_cachedRemoteRAM = bytes; }
    // Clock figures are stored exactly as reported, with no unit conversion.
    uint32_t GetEngineClock() const { return m_engineClock; }
    void SetEngineClock(uint32_t clock) { m_engineClock = clock; }
    uint32_t GetMemoryClock() const { return m_memoryClock; }
    void SetMemoryClock(uint32_t clock) { m_memoryClock = clock; }
    uint32_t GetWavefrontSize() const { return m_wavefrontSize; }
    void SetWavefrontSize(uint32_t size) { m_wavefrontSize = size; }
    uint32_t GetSIMDCount() const { return m_simdCount; }
    void SetSIMDCount(uint32_t count) { m_simdCount = count; }
    uint32_t GetPitchAlignment() const { return m_pitchAlignment; }
    void SetPitchAlignment(uint32_t alignment) { m_pitchAlignment = alignment; }
    uint32_t GetSurfaceAlignment() const { return m_surfaceAlignment; }
    void SetSurfaceAlignment(uint32_t alignment) { m_surfaceAlignment = alignment; }
    uint32_t GetMax1DWidth() const { return m_max1DWidth; }
    void SetMax1DWidth(uint32_t width) { m_max1DWidth = width; }
    uint32_t GetMax2DWidth() const { return m_max2DWidth; }
    void SetMax2DWidth(uint32_t width) { m_max2DWidth = width; }
    uint32_t GetMax2DHeight() const { return m_max2DHeight; }
    void SetMax2DHeight(uint32_t height) { m_max2DHeight = height; }
    // Returns a reference that stays valid only as long as this record does.
    const CPXCHostCoprocOpenCL& GetOpenCL() const { return m_openCL; }
    // Copies the whole nested record. This is independent of the HasOpenCL flag, which must be set
    // on its own.
    void SetOpenCL(const CPXCHostCoprocOpenCL& device) { m_openCL = device; }

private:
    uint32_t m_count = 0;             // count
    CPXCHashedString m_name;          // name
    CPXCHashedString m_calVersion;    // CALVersion
    bool m_hasCAL = false;            // have_cal
    bool m_hasOpenCL = false;         // have_opencl
    bool m_doublePrecision = false;   // doublePrecision
    uint64_t m_peakFlops = 0;         // peak_flops
    uint32_t m_target = 0;            // target
    uint64_t m_availableRAM = 0;      // available_ram
    uint64_t m_localRAM = 0;          // localRAM
    uint64_t m_uncachedRemoteRAM = 0; // uncachedRemoteRAM
    uint64_t m_cachedRemoteRAM = 0;   // cachedRemoteRAM
    uint32_t m_engineClock = 0;       // engineClock
    uint32_t m_memoryClock = 0;       // memoryClock
    uint32_t m_wavefrontSize = 0;     // wavefrontSize
    uint32_t m_simdCount = 0;         // numberOfSIMD
    uint32_t m_pitchAlignment = 0;    // pitch_alignment
    uint32_t m_surfaceAlignment = 0;  // surface_alignment
    uint32_t m_max1DWidth = 0;        // maxResource1DWidth
    uint32_t m_max2DWidth = 0;        // maxResource2DWidth
    uint32_t m_max2DHeight = 0;       // maxResource2DHeight
    CPXCHostCoprocOpenCL m_openCL;    // coproc_opencl
};
