/*
 * Reads a host_info or cc_status reply into a CPXCHost or CPXCHostStatus record. Each reader gives
 * Walk a callback that sees one element at a time. The callback either dispatches on the element's
 * name hash to a setter and returns 0, or, at a container, starts a nested Walk with the end tags
 * from Inside(container). Nesting runs host_info, then coprocs, then coproc_ati or coproc_cuda,
 * then coproc_opencl. Each level turns its own close into 0 and passes any other returned tag up
 * to its caller unchanged. The public readers succeed only when the outermost Walk returns their
 * record's own tag.
 */
#include "library/client/HostReaders.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "library/client/PXCHost.h"
#include "library/client/PXCHostStatus.h"
#include "library/client/PXCTypes.h"
#include "library/client/RecordedElements.h"
#include "library/client/RecordWalk.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"
#include "library/xml/XMLValue.h"

namespace
{
// The container tags where the readers descend or stop; a callback compares an element's name hash
// against them, and a reader compares a walk's result against them.
constexpr uint32_t TAG_HOST_INFO = XmlHash("host_info");
constexpr uint32_t TAG_COPROCS = XmlHash("coprocs");
constexpr uint32_t TAG_COPROC_ATI = XmlHash("coproc_ati");
constexpr uint32_t TAG_COPROC_CUDA = XmlHash("coproc_cuda");
constexpr uint32_t TAG_COPROC_OPENCL = XmlHash("coproc_opencl");
constexpr uint32_t TAG_CC_STATUS = XmlHash("cc_status");

// "1024 1024 64": split at single spaces, empty tokens included; missing tokens stay 0.
CPXCHostCoprocNvidia::Dimensions ReadDimensions(const CPXCXMLElementEx& element)
{
    // Value-initialized, so any slot the text doesn't reach stays 0. A null value makes end equal
    // p, which skips the loop and returns all zeros.
    CPXCHostCoprocNvidia::Dimensions dimensions{};
    const char16_t* p = element.GetValue();
    const char16_t* end = p ? p + element.GetValueLength() : p;
    // Reads at most dimensions.size() tokens and ignores any text beyond them; for example, "1 2 3
    // 4" read into three slots keeps 1, 2 and 3.
    for (size_t i = 0; i < dimensions.size() && p < end; ++i)
    {
        uint32_t number = 0;
        // Digits accumulate until the first non-digit, and the sum wraps modulo 2^32 on overflow,
        // as unsigned arithmetic does. For example, "12a3 4" yields 12, because the rest of that
        // token is skipped below, and then 4.
        for (; p < end && *p >= u'0' && *p <= u'9'; ++p)
            number = number * 10 + static_cast<uint32_t>(*p - u'0');
        dimensions[i] = number;
        // Skips to the next single space. So "1024  64", with two spaces, gives 1024, 0, 64: the
        // second space starts an empty token.
        while (p < end && *p != u' ')
            ++p;
        if (p < end)
            ++p; // past the separator
    }
    return dimensions;
}

void ReadOpenCLField(const CPXCXMLElementEx& e, CPXCHostCoprocOpenCL& device)
{
    // clang-format off
    switch (e.GetNameHash())
    {
    // Names that match no case are ignored. The labels are compile-time hashes, so two names that
    // hash alike in one switch would stop the build as duplicate case values.
    case XmlHash("name"): device.SetName(Hashed(e)); break;
    case XmlHash("vendor"): device.SetVendor(Hashed(e)); break;
    case XmlHash("vendor_id"): device.SetVendorId(XmlToULong(&e)); break;
    case XmlHash("available"): device.SetAvailable(XmlToULong(&e)); break;
    case XmlHash("half_fp_config"): device.SetHalfFPConfig(XmlToULongLong(&e)); break;
    case XmlHash("single_fp_config"): device.SetSingleFPConfig(XmlToULongLong(&e)); break;
    case XmlHash("double_fp_config"): device.SetDoubleFPConfig(XmlToULongLong(&e)); break;
    case XmlHash("endian_little"): device.SetLittleEndian(XmlToULong(&e)); break;
    case XmlHash("execution_capabilities"): device.SetExecutionCapabilities(XmlToULongLong(&e)); break;
    case XmlHash("extensions"): device.SetExtensions(Hashed(e)); break;
    case XmlHash("global_mem_size"): device.SetGlobalMemorySize(XmlToULongLong(&e)); break;
    case XmlHash("local_mem_size"): device.SetLocalMemorySize(XmlToULongLong(&e)); break;
    case XmlHash("max_clock_frequency"): device.SetMaxClockFrequency(XmlToULong(&e)); break;
    case XmlHash("max_compute_units"): device.SetMaxComputeUnits(XmlToULong(&e)); break;
    case XmlHash("opencl_platform_version"): device.SetPlatformVersion(Hashed(e)); break;
    case XmlHash("opencl_device_version"): device.SetDeviceVersion(Hashed(e)); break;
    case XmlHash("opencl_driver_version"): device.SetDriverVersion(Hashed(e)); break;
    }
    // clang-format on
}

// Every element under these end tags goes to ReadOpenCLField, and the callback never returns a
// tag, so the result is whatever Walk itself returns.
uint32_t ReadOpenCL(CPXCXMLDocumentEx& document, const CEndTags& ends, CPXCHostCoprocOpenCL& device)
{
    return Walk(document, ends,
                [&](const CPXCXMLElementEx& e)
                {
                    ReadOpenCLField(e, device);
                    return 0u;
                });
}

// A device's OpenCL record, when coproc_opencl has children to read.
template <class Device>
uint32_t ReadDeviceOpenCL(CPXCXMLDocumentEx& document, const CEndTags& deviceEnds, const CPXCXMLElementEx& element,
                          Device& device)
{
    // A childless coproc_opencl leaves the device without an OpenCL record and lets the device's
    // walk go on.
    if (!HasChildren(element))
        return 0;
    CPXCHostCoprocOpenCL openCL;
    // A normal close of the OpenCL container returns coproc_opencl; any other returned tag is an
    // outer close met before it.
    const uint32_t end = ReadOpenCL(document, deviceEnds.Inside(TAG_COPROC_OPENCL), openCL);
    // Set even when the walk returned an outer tag, so an OpenCL record read only in part still
    // reaches the device.
    device.SetOpenCL(openCL);
    // Its own close becomes 0 so the device walk continues; any other tag goes up unchanged.
    return end == TAG_COPROC_OPENCL ? 0 : end;
}

// The OpenCL reader has a name case too; ReadDevice sends coproc_opencl into its own walk instead
// of here, so an OpenCL name is not written over the device's name.
void ReadAMDField(const CPXCXMLElementEx& e, CPXCHostCoprocAMD& device)
{
    // clang-format off
    switch (e.GetNameHash())
    {
    case XmlHash("count"): device.SetCount(XmlToULong(&e)); break;
    case XmlHash("name"): device.SetName(Hashed(e)); break;
    case XmlHash("CALVersion"): device.SetCALVersion(Hashed(e)); break;
    case XmlHash("have_cal"): device.SetHasCAL(XmlToFlag(&e)); break;
    case XmlHash("have_opencl"): device.SetHasOpenCL(XmlToFlag(&e)); break;
    case XmlHash("doublePrecision"): device.SetDoublePrecision(XmlToFlag(&e)); break;
    case XmlHash("peak_flops"): device.SetPeakFlops(XmlToULongLong(&e)); break;
    case XmlHash("target"): device.SetTarget(XmlToULong(&e)); break;
    case XmlHash("available_ram"): device.SetAvailableRAM(XmlToULongLong(&e)); break;
    case XmlHash("localRAM"): device.SetLocalRAM(XmlToULongLong(&e)); break;
    case XmlHash("uncachedRemoteRAM"): device.SetUncachedRemoteRAM(XmlToULongLong(&e)); break;
    case XmlHash("cachedRemoteRAM"): device.SetCachedRemoteRAM(XmlToULongLong(&e)); break;
    case XmlHash("engineClock"): device.SetEngineClock(XmlToULong(&e)); break;
    case XmlHash("memoryClock"): device.SetMemoryClock(XmlToULong(&e)); break;
    case XmlHash("wavefrontSize"): device.SetWavefrontSize(XmlToULong(&e)); break;
    case XmlHash("numberOfSIMD"): device.SetSIMDCount(XmlToULong(&e)); break;
    case XmlHash("pitch_alignment"): device.SetPitchAlignment(XmlToULong(&e)); break;
    case XmlHash("surface_alignment"): device.SetSurfaceAlignment(XmlToULong(&e)); break;
    case XmlHash("maxResource1DWidth"): device.SetMax1DWidth(XmlToULong(&e)); break;
    case XmlHash("maxResource2DWidth"): device.SetMax2DWidth(XmlToULong(&e)); break;
    case XmlHash("maxResource2DHeight"): device.SetMax2DHeight(XmlToULong(&e)); break;
    }
    // clang-format on
}

void ReadNvidiaField(const CPXCXMLElementEx& e, CPXCHostCoprocNvidia& device)
{
    // clang-format off
    switch (e.GetNameHash())
    {
    case XmlHash("count"): device.SetCount(XmlToULong(&e)); break;
    case XmlHash("name"): device.SetName(Hashed(e)); break;
    case XmlHash("cudaVersion"): device.SetCUDAVersion(Hashed(e)); break;
    case XmlHash("drvVersion"): device.SetDriverVersion(Hashed(e)); break;
    case XmlHash("have_cuda"): device.SetHasCUDA(XmlToFlag(&e)); break;
    case XmlHash("have_opencl"): device.SetHasOpenCL(XmlToFlag(&e)); break;
    case XmlHash("peak_flops"): device.SetPeakFlops(XmlToULongLong(&e)); break;
    case XmlHash("available_ram"): device.SetAvailableRAM(XmlToULongLong(&e)); break;
    case XmlHash("totalGlobalMem"): device.SetTotalGlobalMemory(XmlToULongLong(&e)); break;
    case XmlHash("totalConstMem"): device.SetTotalConstantMemory(XmlToULongLong(&e)); break;
    case XmlHash("sharedMemPerBlock"): device.SetSharedMemoryPerBlock(XmlToULong(&e)); break;
    case XmlHash("regsPerBlock"): device.SetRegistersPerBlock(XmlToULong(&e)); break;
    case XmlHash("warpSize"): device.SetWarpSize(XmlToULong(&e)); break;
    case XmlHash("memPitch"): device.SetMemoryPitch(XmlToULong(&e)); break;
    case XmlHash("maxThreadsPerBlock"): device.SetMaxThreadsPerBlock(XmlToULong(&e)); break;
    // These two elements hold space-separated lists, so they go through ReadDimensions instead of
    // being read as one number.
    case XmlHash("maxThreadsDim"): device.SetMaxThreadsDim(ReadDimensions(e)); break;
    case XmlHash("maxGridSize"): device.SetMaxGridSize(ReadDimensions(e)); break;
    case XmlHash("clockRate"): device.SetClockRate(XmlToULong(&e)); break;
    case XmlHash("major"): device.SetMajor(XmlToULong(&e)); break;
    case XmlHash("minor"): device.SetMinor(XmlToULong(&e)); break;
    case XmlHash("textureAlignment"): device.SetTextureAlignment(XmlToULong(&e)); break;
    case XmlHash("deviceOverlap"): device.SetDeviceOverlap(XmlToULong(&e)); break;
    case XmlHash("multiProcessorCount"): device.SetMultiprocessorCount(XmlToULong(&e)); break;
    }
    // clang-format on
}

// coproc_ati or coproc_cuda: a fresh record, appended to the host even when the device has no children.
template <class Device>
uint32_t ReadDevice(CPXCXMLDocumentEx& document, const CEndTags& coprocsEnds, const CPXCXMLElementEx& element,
                    uint32_t tag, void (*readField)(const CPXCXMLElementEx&, Device&), Device& device)
{
    // A childless device element returns before any field is read, and ReadCoprocs still appends
    // the default-constructed record.
    if (!HasChildren(element))
        return 0;
    const CEndTags ends = coprocsEnds.Inside(tag);
    const uint32_t end = Walk(document, ends,
                              [&](const CPXCXMLElementEx& e)
                              {
                                  // Checked before readField, so the OpenCL container starts a
                                  // nested walk, and that walk's result, 0 or an outer end tag,
                                  // becomes this callback's result.
                                  if (e.GetNameHash() == TAG_COPROC_OPENCL)
                                      return ReadDeviceOpenCL(document, ends, e, device);
                                  readField(e, device);
                                  return 0u;
                              });
    // For example, </coproc_cuda> gives 0 and the coprocs walk continues; an outer close met first
    // is returned as it is.
    return end == tag ? 0 : end;
}

// Only coproc_ati and coproc_cuda are read here; any other child leaves end at 0 and is skipped.
uint32_t ReadCoprocs(CPXCXMLDocumentEx& document, const CEndTags& ends, CPXCHost& record)
{
    return Walk(document, ends,
                [&](const CPXCXMLElementEx& e)
                {
                    uint32_t end = 0;
                    if (e.GetNameHash() == TAG_COPROC_ATI)
                    {
                        CPXCHostCoprocAMD device;
                        end = ReadDevice(document, ends, e, TAG_COPROC_ATI, &ReadAMDField, device);
                        // Appended whatever end holds, so a device whose walk returned an outer
                        // tag is added with the fields read so far, and then the tag goes up.
                        record.AddAMDCoproc(device);
                    }
                    else if (e.GetNameHash() == TAG_COPROC_CUDA)
                    {
                        CPXCHostCoprocNvidia device;
                        end = ReadDevice(document, ends, e, TAG_COPROC_CUDA, &ReadNvidiaField, device);
                        record.AddNvidiaCoproc(device);
                    }
                    return end;
                });
}

void ReadHostField(const CPXCXMLElementEx& e, CPXCHost& record)
{
    // clang-format off
    switch (e.GetNameHash())
    {
    case XmlHash("domain_name"): record.SetDomainName(Hashed(e)); break;
    case XmlHash("host_cpid"): record.SetHostCPID(Hashed(e)); break;
    case XmlHash("ip_addr"): record.SetIPAddress(Hashed(e)); break;
    case XmlHash("timezone"): record.SetTimeZone(XmlToLong(&e)); break;
    case XmlHash("p_calculated"): record.SetBenchmarksDate(XmlToDateTime(&e)); break;
    case XmlHash("os_name"): record.SetOSName(Hashed(e)); break;
    case XmlHash("os_version"): record.SetOSVersion(Hashed(e)); break;
    case XmlHash("p_ncpus"): record.SetProcessorCount(XmlToULong(&e)); break;
    case XmlHash("p_vendor"): record.SetProcessorVendor(Hashed(e)); break;
    case XmlHash("p_model"): record.SetProcessorModel(Hashed(e)); break;
    case XmlHash("p_features"): record.SetProcessorFeatures(Hashed(e)); break;
    case XmlHash("m_cache"): record.SetMemoryCache(XmlToULongLong(&e)); break;
    case XmlHash("p_fpops"): record.SetFloatingPointSpeed(XmlToULongLong(&e)); break;
    case XmlHash("p_iops"): record.SetIntegerSpeed(XmlToULongLong(&e)); break;
    case XmlHash("p_membw"): record.SetMemoryBandwidth(XmlToULongLong(&e)); break;
    case XmlHash("m_nbytes"): record.SetMemorySize(XmlToULongLong(&e)); break;
    case XmlHash("m_swap"): record.SetSwapSize(XmlToULongLong(&e)); break;
    case XmlHash("d_total"): record.SetDiskTotal(XmlToULongLong(&e)); break;
    case XmlHash("d_free"): record.SetDiskFree(XmlToULongLong(&e)); break;
    }
    // clang-format on
}

// The core client numbers its modes always 1, auto 2, never 3; restore is only ever requested.
int32_t ReadRunMode(const CPXCXMLElementEx& e)
{
    // Switches on the parsed number rather than the text; for example, a value of 2 gives
    // PXCRUNMODE_AUTO.
    switch (XmlToLong(&e))
    {
    case 1:
        return PXCRUNMODE_ALWAYS;
    case 2:
        return PXCRUNMODE_AUTO;
    case 3:
        return PXCRUNMODE_NEVER;
    default:
        // Any number outside 1 to 3 yields 0.
        return 0;
    }
}

void ReadStatusField(const CPXCXMLElementEx& e, CPXCHostStatus& record)
{
    // clang-format off
    switch (e.GetNameHash())
    {
    case XmlHash("network_status"): record.SetNetworkStatus(XmlToLong(&e)); break;
    case XmlHash("task_suspend_reason"): record.SetTaskSuspendReason(XmlToLong(&e)); break;
    // Current and permanent modes for tasks, GPU and network all go through ReadRunMode, while
    // their delays stay raw numbers.
    case XmlHash("task_mode"): record.SetTaskMode(ReadRunMode(e)); break;
    case XmlHash("task_mode_perm"): record.SetTaskModePermanent(ReadRunMode(e)); break;
    case XmlHash("task_mode_delay"): record.SetTaskModeDelay(XmlToULongLong(&e)); break;
    case XmlHash("gpu_suspend_reason"): record.SetGPUSuspendReason(XmlToLong(&e)); break;
    case XmlHash("gpu_mode"): record.SetGPUMode(ReadRunMode(e)); break;
    case XmlHash("gpu_mode_perm"): record.SetGPUModePermanent(ReadRunMode(e)); break;
    case XmlHash("gpu_mode_delay"): record.SetGPUModeDelay(XmlToULongLong(&e)); break;
    case XmlHash("network_suspend_reason"): record.SetNetworkSuspendReason(XmlToLong(&e)); break;
    case XmlHash("network_mode"): record.SetNetworkMode(ReadRunMode(e)); break;
    case XmlHash("network_mode_perm"): record.SetNetworkModePermanent(ReadRunMode(e)); break;
    case XmlHash("network_mode_delay"): record.SetNetworkModeDelay(XmlToULongLong(&e)); break;
    case XmlHash("disallow_attach"): record.SetAttachDisallowed(XmlToFlag(&e)); break;
    }
    // clang-format on
}
} // namespace

bool ReadHostInfo(CPXCXMLDocumentEx& document, CPXCHost& record)
{
    // Cleared first, so fields missing from this reply don't keep values from an earlier read into
    // the same record.
    record.Clear();
    const CEndTags ends(TAG_HOST_INFO);
    // True only when the walk returns host_info itself.
    return Walk(document, ends,
                [&](const CPXCXMLElementEx& e)
                {
                    // Anything other than coprocs goes to ReadHostField, which ignores names it
                    // doesn't know.
                    if (e.GetNameHash() != TAG_COPROCS)
                    {
                        ReadHostField(e, record);
                        return 0u;
                    }
                    // A childless coprocs element adds no device and lets the host walk go on.
                    if (!HasChildren(e))
                        return 0u;
                    const uint32_t end = ReadCoprocs(document, ends.Inside(TAG_COPROCS), record);
                    // </coprocs> becomes 0 so host fields keep being read after it; any other tag
                    // goes up to the outer Walk unchanged.
                    return end == TAG_COPROCS ? 0 : end;
                }) == TAG_HOST_INFO;
}

namespace
{
// One body serves both sources, because Walk is called the same way on a document and on recorded
// elements. The record isn't cleared, so a field missing from the reply keeps the value the caller
// gave it.
template <class Source> bool ReadHostStatusFrom(Source& source, CPXCHostStatus& record)
{
    return Walk(source, CEndTags(TAG_CC_STATUS),
                [&](const CPXCXMLElementEx& e)
                {
                    ReadStatusField(e, record);
                    return 0u;
                }) == TAG_CC_STATUS;
}
} // namespace

bool ReadHostStatus(CPXCXMLDocumentEx& document, CPXCHostStatus& record)
{
    return ReadHostStatusFrom(document, record);
}

bool ReadHostStatus(CRecordedElements& elements, CPXCHostStatus& record)
{
    return ReadHostStatusFrom(elements, record);
}
