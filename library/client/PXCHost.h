/*
 * Declares the record that holds one computer's details: hashed strings, which expose both their
 * text and a hash, plus counts, sizes and speeds, the client version, and the AMD and NVIDIA
 * coprocessor lists. Setters store what they are given without checks. A reply parser is expected
 * to fill the fields through these setters and then merge the result into a kept record with
 * Assign. IsEqual or IsDifferent then tells whether anything changed. The handle comes from the
 * CPXCHostEventData base.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <wx/datetime.h>

#include "library/client/EventData.h"
#include "library/client/PXCHashedString.h"
#include "library/client/PXCHostCoprocAMD.h"
#include "library/client/PXCHostCoprocNvidia.h"

// What the library knows about one core client's computer. Most fields come from host_info; the platforms
// come from get_state and the client version from the version exchange, so Assign keeps those when the
// source lacks them.
class CPXCHost : public CPXCHostEventData
{
public:
    // Copies every field but the connection state; platforms and version numbers only when set in `other`.
    virtual CPXCHost& Assign(const CPXCHost& other);
    // Compares everything that host_info or get_state report; not the connection state or the version.
    virtual bool IsEqual(const CPXCHost& other) const;
    // Virtual and built on IsEqual, so a subclass that overrides IsEqual changes this result too.
    virtual bool IsDifferent(const CPXCHost& other) const { return !IsEqual(other); }
    // Everything back to its initial value but the handle.
    void Clear();

    // An opaque number: Clear sets it to zero, while Assign and IsEqual ignore it.
    int32_t GetConnectionState() const { return m_connectionState; }
    void SetConnectionState(int32_t state) { m_connectionState = state; }
    const wxString& GetDomainName() const { return m_domainName.GetText(); }
    // Returns the hash kept alongside the text, one of the values the hashed string exposes.
    uint32_t GetDomainNameHash() const { return m_domainName.GetHash(); }
    void SetDomainName(const wxString& name) { m_domainName.Set(name); }
    // This by-value overload moves an already hashed string in; the wxString overload builds one
    // through Set.
    void SetDomainName(CPXCHashedString name) { m_domainName = std::move(name); }
    const wxString& GetHostCPID() const { return m_hostCPID.GetText(); }
    uint32_t GetHostCPIDHash() const { return m_hostCPID.GetHash(); }
    // There is no plain-text overload here, so callers with a wxString must build a
    // CPXCHashedString first.
    void SetHostCPID(CPXCHashedString cpid) { m_hostCPID = std::move(cpid); }
    const wxString& GetIPAddress() const { return m_ipAddress.GetText(); }
    uint32_t GetIPAddressHash() const { return m_ipAddress.GetHash(); }
    void SetIPAddress(CPXCHashedString address) { m_ipAddress = std::move(address); }
    // Seconds east of UTC.
    int32_t GetTimeZone() const { return m_timeZone; }
    // For example, a zone two hours ahead of UTC is stored as 7200 and one five hours behind as
    // -18000.
    void SetTimeZone(int32_t seconds) { m_timeZone = seconds; }
    // Starts at the epoch rather than an invalid date, which keeps IsEqual's GetValue comparison
    // meaningful before the first reply.
    const wxDateTime& GetBenchmarksDate() const { return m_benchmarksDate; }
    void SetBenchmarksDate(const wxDateTime& date) { m_benchmarksDate = date; }
    const wxString& GetOSName() const { return m_osName.GetText(); }
    uint32_t GetOSNameHash() const { return m_osName.GetHash(); }
    void SetOSName(CPXCHashedString name) { m_osName = std::move(name); }
    const wxString& GetOSVersion() const { return m_osVersion.GetText(); }
    uint32_t GetOSVersionHash() const { return m_osVersion.GetHash(); }
    void SetOSVersion(CPXCHashedString version) { m_osVersion = std::move(version); }
    // Each part stays zero until SetClientVersion runs, and Assign treats zero as unknown.
    uint32_t GetClientMajorVersion() const { return m_clientMajorVersion; }
    uint32_t GetClientMinorVersion() const { return m_clientMinorVersion; }
    uint32_t GetClientRelease() const { return m_clientRelease; }
    // Sets all three parts in one call; there is no setter for a single part.
    void SetClientVersion(uint32_t major, uint32_t minor, uint32_t release);
    uint32_t GetProcessorCount() const { return m_processorCount; }
    void SetProcessorCount(uint32_t count) { m_processorCount = count; }
    const wxString& GetProcessorVendor() const { return m_processorVendor.GetText(); }
    uint32_t GetProcessorVendorHash() const { return m_processorVendor.GetHash(); }
    void SetProcessorVendor(CPXCHashedString vendor) { m_processorVendor = std::move(vendor); }
    const wxString& GetProcessorModel() const { return m_processorModel.GetText(); }
    uint32_t GetProcessorModelHash() const { return m_processorModel.GetHash(); }
    void SetProcessorModel(CPXCHashedString model) { m_processorModel = std::move(model); }
    const wxString& GetProcessorFeatures() const { return m_processorFeatures.GetText(); }
    uint32_t GetProcessorFeaturesHash() const { return m_processorFeatures.GetHash(); }
    void SetProcessorFeatures(CPXCHashedString features) { m_processorFeatures = std::move(features); }
    // Memory and disk figures are byte counts held in 64 bits, so sizes beyond 4 GiB fit.
    uint64_t GetMemoryCache() const { return m_memoryCache; }
    void SetMemoryCache(uint64_t bytes) { m_memoryCache = bytes; }
    // Speeds are whole unsigned numbers, so any fractional part of a measured rate cannot be held
    // here.
    uint64_t GetFloatingPointSpeed() const { return m_floatingPointSpeed; }
    void SetFloatingPointSpeed(uint64_t operationsPerSecond) { m_floatingPointSpeed = operationsPerSecond; }
    uint64_t GetIntegerSpeed() const { return m_integerSpeed; }
    void SetIntegerSpeed(uint64_t operationsPerSecond) { m_integerSpeed = operationsPerSecond; }
    uint64_t GetMemoryBandwidth() const { return m_memoryBandwidth; }
    void SetMemoryBandwidth(uint64_t bytesPerSecond) { m_memoryBandwidth = bytesPerSecond; }
    uint64_t GetMemorySize() const { return m_memorySize; }
    void SetMemorySize(uint64_t bytes) { m_memorySize = bytes; }
    uint64_t GetSwapSize() const { return m_swapSize; }
    void SetSwapSize(uint64_t bytes) { m_swapSize = bytes; }
    uint64_t GetDiskTotal() const { return m_diskTotal; }
    void SetDiskTotal(uint64_t bytes) { m_diskTotal = bytes; }
    uint64_t GetDiskFree() const { return m_diskFree; }
    void SetDiskFree(uint64_t bytes) { m_diskFree = bytes; }
    const wxString& GetPlatformName() const { return m_platformName.GetText(); }
    uint32_t GetPlatformNameHash() const { return m_platformName.GetHash(); }
    // Read-only view: outside Assign and Clear, only the SetPlatforms overloads replace this list.
    const std::vector<wxString>& GetAlternatePlatforms() const { return m_alternatePlatforms; }
    void SetPlatforms(CPXCHashedString name, const std::vector<wxString>& alternates);
    void SetPlatforms(const wxString& name, const std::vector<wxString>& alternates);
    // Within this class, the lists only grow through the Add methods; only Clear or Assign empties
    // or replaces them.
    const std::vector<CPXCHostCoprocAMD>& GetAMDCoprocs() const { return m_amdCoprocs; }
    // push_back stores a copy, and the order of the Add calls becomes the list order that IsEqual
    // compares.
    void AddAMDCoproc(const CPXCHostCoprocAMD& device) { m_amdCoprocs.push_back(device); }
    const std::vector<CPXCHostCoprocNvidia>& GetNvidiaCoprocs() const { return m_nvidiaCoprocs; }
    void AddNvidiaCoproc(const CPXCHostCoprocNvidia& device) { m_nvidiaCoprocs.push_back(device); }

private:
    int32_t m_connectionState = 0;                     // set by the connect, not read from replies
    CPXCHashedString m_domainName;                     // domain_name; the connection name until the first reply
    CPXCHashedString m_hostCPID;                       // host_cpid
    CPXCHashedString m_ipAddress;                      // ip_addr
    int32_t m_timeZone = 0;                            // timezone
    // The epoch start value matches what Clear sets, so both paths give the same date.
    wxDateTime m_benchmarksDate{wxLongLong(0)};        // p_calculated
    CPXCHashedString m_osName;                         // os_name
    CPXCHashedString m_osVersion;                      // os_version
    uint32_t m_clientMajorVersion = 0;                 // exchange_versions major
    uint32_t m_clientMinorVersion = 0;                 // exchange_versions minor
    uint32_t m_clientRelease = 0;                      // exchange_versions release
    uint32_t m_processorCount = 0;                     // p_ncpus
    CPXCHashedString m_processorVendor;                // p_vendor
    CPXCHashedString m_processorModel;                 // p_model
    CPXCHashedString m_processorFeatures;              // p_features
    uint64_t m_memoryCache = 0;                        // m_cache
    uint64_t m_floatingPointSpeed = 0;                 // p_fpops
    uint64_t m_integerSpeed = 0;                       // p_iops
    uint64_t m_memoryBandwidth = 0;                    // p_membw
    uint64_t m_memorySize = 0;                         // m_nbytes
    uint64_t m_swapSize = 0;                           // m_swap
    uint64_t m_diskTotal = 0;                          // d_total
    uint64_t m_diskFree = 0;                           // d_free
    CPXCHashedString m_platformName;                   // platform_name of get_state
    std::vector<CPXCHostCoprocAMD> m_amdCoprocs;       // coproc_ati inside coprocs, in reply order
    std::vector<CPXCHostCoprocNvidia> m_nvidiaCoprocs; // coproc_cuda inside coprocs, in reply order
    std::vector<wxString> m_alternatePlatforms;        // alt_platform of get_state
};
