/*
 * Declares the OpenCL description of one GPU, nested inside both the AMD and NVIDIA coprocessor
 * records. It holds hashed strings for the name, vendor, extensions and three version texts, and
 * raw numbers for IDs, flags, configuration values, sizes and limits. Accessors copy values in and
 * out without checks. IsEqual is called by the owning coprocessor record's own IsEqual.
 */
#pragma once

#include <cstdint>
#include <utility>

#include <wx/object.h>

#include "library/client/PXCHashedString.h"

// The OpenCL view of one GPU, part of an AMD or NVIDIA coprocessor record.
class CPXCHostCoprocOpenCL : public wxObject
{
public:
    // Virtual; the AMD and NVIDIA IsEqual methods call it for their nested record.
    virtual bool IsEqual(const CPXCHostCoprocOpenCL& other) const;
    virtual bool IsDifferent(const CPXCHostCoprocOpenCL& other) const { return !IsEqual(other); }

    const wxString& GetName() const { return m_name.GetText(); }
    uint32_t GetNameHash() const { return m_name.GetHash(); }
    void SetName(CPXCHashedString name) { m_name = std::move(name); }
    const wxString& GetVendor() const { return m_vendor.GetText(); }
    uint32_t GetVendorHash() const { return m_vendor.GetHash(); }
    void SetVendor(CPXCHashedString vendor) { m_vendor = std::move(vendor); }
    // The numeric vendor ID is separate from the vendor text, and nothing here keeps the two
    // consistent.
    uint32_t GetVendorId() const { return m_vendorId; }
    void SetVendorId(uint32_t id) { m_vendorId = id; }
    // Availability is held as a number rather than a bool, so the reported value is kept as is.
    uint32_t GetAvailable() const { return m_available; }
    void SetAvailable(uint32_t available) { m_available = available; }
    // The floating-point configuration values are stored as raw 64-bit numbers and are not decoded
    // here.
    uint64_t GetHalfFPConfig() const { return m_halfFPConfig; }
    void SetHalfFPConfig(uint64_t config) { m_halfFPConfig = config; }
    uint64_t GetSingleFPConfig() const { return m_singleFPConfig; }
    void SetSingleFPConfig(uint64_t config) { m_singleFPConfig = config; }
    uint64_t GetDoubleFPConfig() const { return m_doubleFPConfig; }
    void SetDoubleFPConfig(uint64_t config) { m_doubleFPConfig = config; }
    // Held as a number, not a bool, like the availability field.
    uint32_t GetLittleEndian() const { return m_littleEndian; }
    void SetLittleEndian(uint32_t littleEndian) { m_littleEndian = littleEndian; }
    // Also a raw 64-bit value that is not decoded here.
    uint64_t GetExecutionCapabilities() const { return m_executionCapabilities; }
    void SetExecutionCapabilities(uint64_t capabilities) { m_executionCapabilities = capabilities; }
    // The whole extensions list is one hashed string, so any difference in the text makes IsEqual
    // fail.
    const wxString& GetExtensions() const { return m_extensions.GetText(); }
    uint32_t GetExtensionsHash() const { return m_extensions.GetHash(); }
    void SetExtensions(CPXCHashedString extensions) { m_extensions = std::move(extensions); }
    // Memory sizes are 64-bit, so values beyond 4 GiB fit.
    uint64_t GetGlobalMemorySize() const { return m_globalMemorySize; }
    void SetGlobalMemorySize(uint64_t size) { m_globalMemorySize = size; }
    uint64_t GetLocalMemorySize() const { return m_localMemorySize; }
    void SetLocalMemorySize(uint64_t size) { m_localMemorySize = size; }
    uint32_t GetMaxClockFrequency() const { return m_maxClockFrequency; }
    void SetMaxClockFrequency(uint32_t frequency) { m_maxClockFrequency = frequency; }
    uint32_t GetMaxComputeUnits() const { return m_maxComputeUnits; }
    void SetMaxComputeUnits(uint32_t units) { m_maxComputeUnits = units; }
    // The platform, device and driver versions are three separate hashed strings, each with its
    // own hash getter.
    const wxString& GetPlatformVersion() const { return m_platformVersion.GetText(); }
    uint32_t GetPlatformVersionHash() const { return m_platformVersion.GetHash(); }
    void SetPlatformVersion(CPXCHashedString version) { m_platformVersion = std::move(version); }
    const wxString& GetDeviceVersion() const { return m_deviceVersion.GetText(); }
    uint32_t GetDeviceVersionHash() const { return m_deviceVersion.GetHash(); }
    void SetDeviceVersion(CPXCHashedString version) { m_deviceVersion = std::move(version); }
    const wxString& GetDriverVersion() const { return m_driverVersion.GetText(); }
    uint32_t GetDriverVersionHash() const { return m_driverVersion.GetHash(); }
    void SetDriverVersion(CPXCHashedString version) { m_driverVersion = std::move(version); }

private:
    CPXCHashedString m_name;              // name
    CPXCHashedString m_vendor;            // vendor
    uint32_t m_vendorId = 0;              // vendor_id
    uint32_t m_available = 0;             // available
    uint64_t m_halfFPConfig = 0;          // half_fp_config
    uint64_t m_singleFPConfig = 0;        // single_fp_config
    uint64_t m_doubleFPConfig = 0;        // double_fp_config
    uint32_t m_littleEndian = 0;          // endian_little
    uint64_t m_executionCapabilities = 0; // execution_capabilities
    CPXCHashedString m_extensions;        // extensions
    uint64_t m_globalMemorySize = 0;      // global_mem_size
    uint64_t m_localMemorySize = 0;       // local_mem_size
    uint32_t m_maxClockFrequency = 0;     // max_clock_frequency
    uint32_t m_maxComputeUnits = 0;       // max_compute_units
    CPXCHashedString m_platformVersion;   // opencl_platform_version
    CPXCHashedString m_deviceVersion;     // opencl_device_version
    CPXCHashedString m_driverVersion;     // opencl_driver_version
};
