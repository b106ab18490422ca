/*
 * Tests how host and status records are read from core-client replies, compared and merged. Each
 * test builds reply text from the fixtures below and reads it through ReadHostInfo or
 * ReadHostStatus, using the ReadHost and ReadStatus helpers. It then checks the getters, the
 * element where reading stopped, and the IsDifferent and IsEqual results. Change detection is
 * checked by mutating every leaf element with LeafMutations and expecting a difference only for
 * fields the record keeps. Assign and RefreshHostInfo must keep the platforms, client version and
 * connection state that a host_info reply does not carry, and HostRefreshTest needs a registered
 * host whose background connect has ended.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>

#include <wx/utils.h>

#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/HostReaders.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCHostStatus.h"
#include "library/events/EventManager.h"
#include "library/xml/Utf16.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"
#include "tests/library/EventRecorder.h"
#include "tests/library/client/RecordTestSupport.h"

namespace
{
// Replies in the shape the core client sends them; get_host_info of a host with one AMD and two NVIDIA GPUs.
const std::string AMD_RX580 = R"(<coproc_ati>
   <count>1</count>
   <name>Radeon RX 580 Series (Polaris)</name>
   <available_ram>8589934592.000000</available_ram>
   <have_cal>0</have_cal>
   <have_opencl>1</have_opencl>
   <peak_flops>6175000000000.000000</peak_flops>
   <CALVersion>2.4.1848</CALVersion>
   <target>20</target>
   <localRAM>8192</localRAM>
   <uncachedRemoteRAM>4096</uncachedRemoteRAM>
   <cachedRemoteRAM>2048</cachedRemoteRAM>
   <engineClock>1340</engineClock>
   <memoryClock>2000</memoryClock>
   <wavefrontSize>64</wavefrontSize>
   <numberOfSIMD>36</numberOfSIMD>
   <doublePrecision>1</doublePrecision>
   <pitch_alignment>256</pitch_alignment>
   <surface_alignment>128</surface_alignment>
   <maxResource1DWidth>16384</maxResource1DWidth>
   <maxResource2DWidth>8192</maxResource2DWidth>
   <maxResource2DHeight>4096</maxResource2DHeight>
   <coproc_opencl>
      <name>Ellesmere</name>
      <vendor>Advanced Micro Devices, Inc.</vendor>
      <vendor_id>4098</vendor_id>
      <available>1</available>
      <half_fp_config>0</half_fp_config>
      <single_fp_config>190</single_fp_config>
      <double_fp_config>63</double_fp_config>
      <endian_little>1</endian_little>
      <execution_capabilities>1</execution_capabilities>
      <extensions>cl_khr_fp64 cl_amd_fp64 cl_khr_global_int32_base_atomics</extensions>
      <global_mem_size>8589934592</global_mem_size>
      <local_mem_size>32768</local_mem_size>
      <max_clock_frequency>1340</max_clock_frequency>
      <max_compute_units>36</max_compute_units>
      <opencl_platform_version>OpenCL 2.1 AMD-APP (3075.13)</opencl_platform_version>
      <opencl_device_version>OpenCL 2.0 AMD-APP (3075.13)</opencl_device_version>
      <opencl_driver_version>3075.13</opencl_driver_version>
   </coproc_opencl>
</coproc_ati>
)";

// Two devices are reported by one element through count 2, with a nested coproc_opencl whose name
// differs from the device's and three more elements after it, so the reader must return to the
// outer device after the inner end tag.
const std::string NVIDIA_RTX3060 = R"(<coproc_cuda>
   <count>2</count>
   <name>NVIDIA GeForce RTX 3060</name>
   <available_ram>12616466432.000000</available_ram>
   <have_cuda>1</have_cuda>
   <have_opencl>1</have_opencl>
   <peak_flops>13977600000000.000000</peak_flops>
   <cudaVersion>12020</cudaVersion>
   <drvVersion>53530</drvVersion>
   <totalGlobalMem>12884901888.000000</totalGlobalMem>
   <sharedMemPerBlock>49152.000000</sharedMemPerBlock>
   <regsPerBlock>65536</regsPerBlock>
   <warpSize>32</warpSize>
   <memPitch>2147483647.000000</memPitch>
   <maxThreadsPerBlock>1024</maxThreadsPerBlock>
   <maxThreadsDim>1024 1024 64</maxThreadsDim>
   <maxGridSize>2147483647 65535 65534</maxGridSize>
   <clockRate>1777000</clockRate>
   <totalConstMem>65536.000000</totalConstMem>
   <major>8</major>
   <minor>6</minor>
   <coproc_opencl>
      <name>GA106 [GeForce RTX 3060]</name>
      <vendor>NVIDIA Corporation</vendor>
      <vendor_id>4318</vendor_id>
      <available>1</available>
      <half_fp_config>0</half_fp_config>
      <single_fp_config>191</single_fp_config>
      <double_fp_config>63</double_fp_config>
      <endian_little>1</endian_little>
      <execution_capabilities>1</execution_capabilities>
      <extensions>cl_khr_global_int32_base_atomics cl_khr_fp64 cl_nv_device_attribute_query</extensions>
      <global_mem_size>12616466432</global_mem_size>
      <local_mem_size>49152</local_mem_size>
      <max_clock_frequency>1777</max_clock_frequency>
      <max_compute_units>28</max_compute_units>
      <nv_compute_capability_major>8</nv_compute_capability_major>
      <opencl_platform_version>OpenCL 3.0 CUDA 12.2.138</opencl_platform_version>
      <opencl_device_version>OpenCL 3.0 CUDA</opencl_device_version>
      <opencl_driver_version>535.30</opencl_driver_version>
   </coproc_opencl>
   <textureAlignment>512</textureAlignment>
   <deviceOverlap>1</deviceOverlap>
   <multiProcessorCount>28</multiProcessorCount>
</coproc_cuda>
)";

// A sparse device with neither coproc_opencl nor available_ram; the tests expect every missing
// field to read as zero rather than keep an earlier device's value.
const std::string NVIDIA_GTX1660 = R"(<coproc_cuda>
   <count>1</count>
   <name>NVIDIA GeForce GTX 1660 SUPER</name>
   <have_cuda>1</have_cuda>
   <peak_flops>5027000000000.000000</peak_flops>
   <maxThreadsDim>1024 1024 64</maxThreadsDim>
   <major>7</major>
   <minor>5</minor>
</coproc_cuda>
)";

// Wraps the given coprocs text, which may be empty, into a full host_info reply with every host
// field set, followed by platform_name as get_state sends it.
std::string HostInfo(const std::string& coprocs)
{
    // A sibling after host_info, as in get_state, shows where the reader stopped.
    return R"(<boinc_gui_rpc_reply>
<host_info>
    <timezone>3600</timezone>
    <domain_name>kestrel</domain_name>
    <ip_addr>192.168.1.20</ip_addr>
    <host_cpid>4f0e2c1d9a8b7c6d5e4f3a2b1c0d9e8f</host_cpid>
    <p_ncpus>16</p_ncpus>
    <p_vendor>GenuineIntel</p_vendor>
    <p_model>Intel(R) Core(TM) i9-9900K CPU @ 3.60GHz [Family 6 Model 158 Stepping 12]</p_model>
    <p_features>fpu vme de pse tsc msr pae mce cx8 apic sep mtrr pge mca cmov</p_features>
    <p_fpops>3000000000.000000</p_fpops>
    <p_iops>9876543210.987654</p_iops>
    <p_membw>1000000000.000000</p_membw>
    <p_calculated>1797301814.941298</p_calculated>
    <p_vm_extensions_disabled>0</p_vm_extensions_disabled>
    <m_nbytes>34359738368.000000</m_nbytes>
    <m_cache>16777216.000000</m_cache>
    <m_swap>2147483648.000000</m_swap>
    <d_total>1000204886016.000000</d_total>
    <d_free>512110190592.000000</d_free>
    <os_name>Linux Debian</os_name>
    <os_version>Debian GNU/Linux 12 (bookworm) [6.1.0-18-amd64|libc 2.36]</os_version>
    <n_usable_coprocs>4</n_usable_coprocs>
    <wsl_available>0</wsl_available>
)" + coprocs +
           R"(</host_info>
<platform_name>x86_64-pc-linux-gnu</platform_name>
</boinc_gui_rpc_reply>
)";
}

std::string FullHostInfo()
{
    // One coproc_ati device, then the two coproc_cuda fixtures in this order; tests that reorder
    // or drop devices compare their reads against this reply.
    return HostInfo("<coprocs>\n" + AMD_RX580 + NVIDIA_RTX3060 + NVIDIA_GTX1660 + "</coprocs>\n");
}

// One full cc_status reply with a trailer sibling after it, so a test can see the status reader
// stop at the end of cc_status; the trailer is also one of the 18 leaves the mutation test walks.
const std::string CC_STATUS = R"(<boinc_gui_rpc_reply>
<cc_status>
   <network_status>2</network_status>
   <ams_password_error>0</ams_password_error>
   <task_suspend_reason>4</task_suspend_reason>
   <task_mode>3</task_mode>
   <task_mode_perm>1</task_mode_perm>
   <task_mode_delay>3540.250000</task_mode_delay>
   <gpu_suspend_reason>2</gpu_suspend_reason>
   <gpu_mode>2</gpu_mode>
   <gpu_mode_perm>3</gpu_mode_perm>
   <gpu_mode_delay>600.000000</gpu_mode_delay>
   <network_suspend_reason>2048</network_suspend_reason>
   <network_mode>2</network_mode>
   <network_mode_perm>1</network_mode_perm>
   <network_mode_delay>7200.000000</network_mode_delay>
   <disallow_attach>1</disallow_attach>
   <simple_gui_only>0</simple_gui_only>
   <max_event_log_lines>2000</max_event_log_lines>
</cc_status>
<trailer>x</trailer>
</boinc_gui_rpc_reply>
)";

// Reads one host_info reply into a fresh record and, when next is given, reports the name of the
// element after the point where reading stopped; callers compare it with the sibling that HostInfo
// appends.
CPXCHost ReadHost(const std::string& xml, std::string* next = nullptr)
{
    CReply reply(xml, "host_info");
    CPXCHost host;
    ReadHostInfo(reply.Document(), host);
    if (next)
        *next = reply.NextName();
    return CPXCHost(host); // a copy owns its texts; the read record points into the reply, which ends here
}

// Same shape as ReadHost for cc_status, except that the status record is returned as it was read,
// without the extra copy ReadHost makes.
CPXCHostStatus ReadStatus(const std::string& xml, std::string* next = nullptr)
{
    CReply reply(xml, "cc_status");
    CPXCHostStatus status;
    ReadHostStatus(reply.Document(), status);
    if (next)
        *next = reply.NextName();
    return status;
}

// Every text is checked together with its stored hash, and every number after conversion, so a
// reader that fills a text but not its hash fails here.
TEST(HostRecordTest, ReadsHostInfoFields)
{
    std::string next;
    const CPXCHost host = ReadHost(FullHostInfo(), &next);
    EXPECT_EQ("platform_name", next) << "the reader must stop at the end tag host_info";

    // Rows bind each getter's text and hash next to the expected literal, and the loop prints the
    // element name on failure.
    const struct
    {
        const char* name;
        const wxString& text;
        uint32_t hash;
        const char* expected;
    } texts[] = {
        {"domain_name", host.GetDomainName(), host.GetDomainNameHash(), "kestrel"},
        {"host_cpid", host.GetHostCPID(), host.GetHostCPIDHash(), "4f0e2c1d9a8b7c6d5e4f3a2b1c0d9e8f"},
        {"ip_addr", host.GetIPAddress(), host.GetIPAddressHash(), "192.168.1.20"},
        {"os_name", host.GetOSName(), host.GetOSNameHash(), "Linux Debian"},
        {"os_version", host.GetOSVersion(), host.GetOSVersionHash(),
         "Debian GNU/Linux 12 (bookworm) [6.1.0-18-amd64|libc 2.36]"},
        {"p_vendor", host.GetProcessorVendor(), host.GetProcessorVendorHash(), "GenuineIntel"},
        {"p_model", host.GetProcessorModel(), host.GetProcessorModelHash(),
         "Intel(R) Core(TM) i9-9900K CPU @ 3.60GHz [Family 6 Model 158 Stepping 12]"},
        {"p_features", host.GetProcessorFeatures(), host.GetProcessorFeaturesHash(),
         "fpu vme de pse tsc msr pae mce cx8 apic sep mtrr pge mca cmov"},
    };
    for (const auto& t : texts)
    {
        EXPECT_EQ(wxString::FromUTF8(t.expected), t.text) << t.name;
        // A text read from the reply must hash exactly like the same literal hashed directly; the
        // hash is not computed in some other way.
        EXPECT_EQ(Hash(t.expected), t.hash) << t.name;
    }

    // All numbers are widened to uint64_t, and fractions in the reply are dropped, not rounded:
    // p_iops 9876543210.987654 must read 9876543210, not 9876543211.
    const struct
    {
        const char* name;
        uint64_t value;
        uint64_t expected;
    } numbers[] = {
        {"timezone", static_cast<uint64_t>(host.GetTimeZone()), 3600},
        {"p_ncpus", host.GetProcessorCount(), 16},
        {"p_fpops", host.GetFloatingPointSpeed(), 3000000000u},
        {"p_iops", host.GetIntegerSpeed(), 9876543210u},
        {"p_membw", host.GetMemoryBandwidth(), 1000000000u},
        {"m_nbytes", host.GetMemorySize(), 34359738368u},
        {"m_cache", host.GetMemoryCache(), 16777216u},
        {"m_swap", host.GetSwapSize(), 2147483648u},
        {"d_total", host.GetDiskTotal(), 1000204886016u},
        {"d_free", host.GetDiskFree(), 512110190592u},
        {"p_calculated", static_cast<uint64_t>(host.GetBenchmarksDate().GetValue().GetValue()), 1797301814000u},
    };
    // p_calculated 1797301814.941298 is expected as 1797301814000, the whole seconds times 1000,
    // so the fraction is dropped before scaling.
    for (const auto& n : numbers)
        EXPECT_EQ(n.expected, n.value) << n.name;

    EXPECT_TRUE(host.GetPlatformName().empty()) << "platform_name outside host_info belongs to get_state";
    // host_info carries no version element, so the client version stays 0 after a plain read.
    EXPECT_EQ(0u, host.GetClientMajorVersion());
}

// Devices of each kind land in their own list in the order the reply gives them; a device element
// with count 2 is still a single entry.
TEST(HostRecordTest, ReadsCoprocessorsInReplyOrder)
{
    const CPXCHost host = ReadHost(FullHostInfo());
    ASSERT_EQ(1u, host.GetAMDCoprocs().size());
    ASSERT_EQ(2u, host.GetNvidiaCoprocs().size());

    const CPXCHostCoprocAMD& amd = host.GetAMDCoprocs()[0];
    EXPECT_EQ("Radeon RX 580 Series (Polaris)", amd.GetName());
    EXPECT_EQ(Hash("2.4.1848"), amd.GetCALVersionHash());
    // have_cal 0 must read as false, while have_opencl 1 and doublePrecision 1 read as true.
    EXPECT_FALSE(amd.HasCAL());
    EXPECT_TRUE(amd.HasOpenCL());
    EXPECT_TRUE(amd.HasDoublePrecision());
    // The getters are listed in the same order as amdExpected below, and a failure names only the
    // index, so both arrays must be edited together.
    const uint64_t amdNumbers[] = {amd.GetCount(),
                                   amd.GetPeakFlops(),
                                   amd.GetTarget(),
                                   amd.GetAvailableRAM(),
                                   amd.GetLocalRAM(),
                                   amd.GetUncachedRemoteRAM(),
                                   amd.GetCachedRemoteRAM(),
                                   amd.GetEngineClock(),
                                   amd.GetMemoryClock(),
                                   amd.GetWavefrontSize(),
                                   amd.GetSIMDCount(),
                                   amd.GetPitchAlignment(),
                                   amd.GetSurfaceAlignment(),
                                   amd.GetMax1DWidth(),
                                   amd.GetMax2DWidth(),
                                   amd.GetMax2DHeight()};
    const uint64_t amdExpected[] = {1,   6175000000000u, 20,   8589934592u, 8192, 4096, 2048, 1340, 2000, 64, 36, 256,
                                    128, 16384,          8192, 4096};
    for (size_t i = 0; i < std::size(amdExpected); ++i)
        EXPECT_EQ(amdExpected[i], amdNumbers[i]) << "AMD field " << i;
    EXPECT_EQ("Ellesmere", amd.GetOpenCL().GetName());
    EXPECT_EQ(4098u, amd.GetOpenCL().GetVendorId());

    const CPXCHostCoprocNvidia& rtx = host.GetNvidiaCoprocs()[0];
    EXPECT_EQ("NVIDIA GeForce RTX 3060", rtx.GetName()) << "the OpenCL name must not reach the device";
    // cudaVersion is kept only as a hash while drvVersion stays readable as text, which is why the
    // two are checked in different ways.
    EXPECT_EQ(Hash("12020"), rtx.GetCUDAVersionHash());
    EXPECT_EQ("53530", rtx.GetDriverVersion());
    EXPECT_TRUE(rtx.HasCUDA());
    EXPECT_TRUE(rtx.HasOpenCL());
    const uint64_t rtxNumbers[] = {rtx.GetCount(),
                                   rtx.GetPeakFlops(),
                                   rtx.GetAvailableRAM(),
                                   rtx.GetTotalGlobalMemory(),
                                   rtx.GetTotalConstantMemory(),
                                   rtx.GetSharedMemoryPerBlock(),
                                   rtx.GetRegistersPerBlock(),
                                   rtx.GetWarpSize(),
                                   rtx.GetMemoryPitch(),
                                   rtx.GetMaxThreadsPerBlock(),
                                   rtx.GetClockRate(),
                                   rtx.GetMajor(),
                                   rtx.GetMinor(),
                                   rtx.GetTextureAlignment(),
                                   rtx.GetDeviceOverlap(),
                                   rtx.GetMultiprocessorCount()};
    const uint64_t rtxExpected[] = {2,
                                    13977600000000u,
                                    12616466432u,
                                    12884901888u,
                                    65536,
                                    49152,
                                    65536,
                                    32,
                                    2147483647u,
                                    1024,
                                    1777000,
                                    8,
                                    6,
                                    512,
                                    1,
                                    28};
    for (size_t i = 0; i < std::size(rtxExpected); ++i)
        EXPECT_EQ(rtxExpected[i], rtxNumbers[i]) << "NVIDIA field " << i;
    // maxThreadsDim and maxGridSize each hold three numbers in one text, split into Dimensions;
    // ThreeNumbersInOneText covers the edge cases.
    EXPECT_EQ((CPXCHostCoprocNvidia::Dimensions{1024, 1024, 64}), rtx.GetMaxThreadsDim());
    EXPECT_EQ((CPXCHostCoprocNvidia::Dimensions{2147483647u, 65535, 65534}), rtx.GetMaxGridSize());

    // This is the nested coproc_opencl block of the first CUDA device, and its fields must not mix
    // with the outer ones. For example, clockRate is 1777000 outside, while max_clock_frequency is
    // 1777 inside.
    const CPXCHostCoprocOpenCL& cl = rtx.GetOpenCL();
    EXPECT_EQ("GA106 [GeForce RTX 3060]", cl.GetName());
    EXPECT_EQ(Hash("NVIDIA Corporation"), cl.GetVendorHash());
    EXPECT_EQ("cl_khr_global_int32_base_atomics cl_khr_fp64 cl_nv_device_attribute_query", cl.GetExtensions());
    EXPECT_EQ("OpenCL 3.0 CUDA 12.2.138", cl.GetPlatformVersion());
    EXPECT_EQ("OpenCL 3.0 CUDA", cl.GetDeviceVersion());
    EXPECT_EQ(Hash("535.30"), cl.GetDriverVersionHash());
    const uint64_t clNumbers[] = {
        cl.GetVendorId(),        cl.GetAvailable(),         cl.GetHalfFPConfig(),          cl.GetSingleFPConfig(),
        cl.GetDoubleFPConfig(),  cl.GetLittleEndian(),      cl.GetExecutionCapabilities(), cl.GetGlobalMemorySize(),
        cl.GetLocalMemorySize(), cl.GetMaxClockFrequency(), cl.GetMaxComputeUnits()};
    const uint64_t clExpected[] = {4318, 1, 0, 191, 63, 1, 1, 12616466432u, 49152, 1777, 28};
    for (size_t i = 0; i < std::size(clExpected); ++i)
        EXPECT_EQ(clExpected[i], clNumbers[i]) << "OpenCL field " << i;

    // The second CUDA fixture has no coproc_opencl and no available_ram, so the OpenCL name hash
    // and the RAM must read as zero.
    const CPXCHostCoprocNvidia& gtx = host.GetNvidiaCoprocs()[1];
    EXPECT_EQ("NVIDIA GeForce GTX 1660 SUPER", gtx.GetName());
    EXPECT_EQ(0u, gtx.GetOpenCL().GetNameHash());
    EXPECT_EQ(0u, gtx.GetAvailableRAM());
}

// Every element that the host record keeps takes part in change detection; the ones it does not keep do not.
TEST(HostRecordTest, EveryReadFieldIsCompared)
{
    // These are the elements the record drops, plus platform_name, which sits after host_info and
    // must not be read at all. A mutation of any other leaf must make the records differ.
    const std::set<std::string> ignored = {"p_vm_extensions_disabled", "n_usable_coprocs", "wsl_available",
                                           "nv_compute_capability_major", "platform_name"};
    const CPXCHost base = ReadHost(FullHostInfo());
    // Two reads of the same text must be equal, so any difference found below comes from the one
    // mutated leaf.
    EXPECT_TRUE(base.IsEqual(ReadHost(FullHostInfo())));
    size_t tested = 0;
    for (const CMutation& m : LeafMutations(FullHostInfo()))
    {
        const CPXCHost changed = ReadHost(m.xml);
        EXPECT_EQ(ignored.count(m.tag) == 0, changed.IsDifferent(base)) << m.tag;
        ++tested;
    }
    // 109 is 23 leaves outside coprocs, counting platform_name, plus 38 in the coproc_ati fixture,
    // 41 in the first coproc_cuda and 7 in the second. The number changes whenever a fixture gains
    // or loses an element.
    EXPECT_EQ(109u, tested) << "the fixture's leaf elements";
}

TEST(HostRecordTest, ComparesDeviceListsInOrder)
{
    const CPXCHost base = ReadHost(FullHostInfo());
    const struct
    {
        const char* name;
        std::string coprocs;
    } cases[] = {
        {"NVIDIA devices swapped", AMD_RX580 + NVIDIA_GTX1660 + NVIDIA_RTX3060},
        {"AMD device twice", AMD_RX580 + AMD_RX580 + NVIDIA_RTX3060 + NVIDIA_GTX1660},
        {"one NVIDIA device less", AMD_RX580 + NVIDIA_RTX3060},
        {"no AMD device", NVIDIA_RTX3060 + NVIDIA_GTX1660},
    };
    // Each case must differ from base, because order, duplicates and count within one kind all
    // take part in the comparison.
    for (const auto& c : cases)
        EXPECT_TRUE(ReadHost(HostInfo("<coprocs>\n" + c.coprocs + "</coprocs>\n")).IsDifferent(base)) << c.name;

    // Kinds are kept apart: the AMD device's place among the NVIDIA ones does not matter.
    const CPXCHost amdLast =
        ReadHost(HostInfo("<coprocs>\n" + NVIDIA_RTX3060 + NVIDIA_GTX1660 + AMD_RX580 + "</coprocs>\n"));
    EXPECT_TRUE(amdLast.IsEqual(base));
}

// Containers without children are reported once, without their end tag; the reader must still stop at the end
// of host_info and not run into the rest of a get_state reply.
TEST(HostRecordTest, ContainerShapes)
{
    const struct
    {
        const char* name;
        std::string coprocs;
        // These are the expected list sizes and, when at least one CUDA device is read, the count
        // reported by the first one.
        size_t amd, nvidia;
        uint32_t nvidiaCount;
    } cases[] = {
        {"no GPU, as the core client sends it", "<coprocs>\n    </coprocs>\n", 0, 0, 0},
        {"self-closing coprocs", "<coprocs/>\n", 0, 0, 0},
        {"no coprocs", "", 0, 0, 0},
        {"self-closing device", "<coprocs><coproc_cuda/><coproc_ati><count>3</count></coproc_ati></coprocs>", 1, 1, 0},
        {"empty OpenCL device",
         "<coprocs><coproc_cuda><count>2</count><coproc_opencl>\n</coproc_opencl>"
         "</coproc_cuda></coprocs>",
         0, 1, 2},
        {"empty device last",
         "<coprocs><coproc_cuda><count>2</count></coproc_cuda><coproc_cuda></coproc_cuda>"
         "</coprocs>",
         0, 2, 2},
    };
    // In every shape, domain_name before coprocs must still be read and reading must end at
    // platform_name, so no container form may swallow the rest of the reply.
    for (const auto& c : cases)
    {
        std::string next;
        const CPXCHost host = ReadHost(HostInfo(c.coprocs), &next);
        EXPECT_EQ("platform_name", next) << c.name;
        EXPECT_EQ("kestrel", host.GetDomainName()) << c.name;
        EXPECT_EQ(c.amd, host.GetAMDCoprocs().size()) << c.name;
        ASSERT_EQ(c.nvidia, host.GetNvidiaCoprocs().size()) << c.name;
        // A self-closing coproc_cuda yields a device with count 0. Neither the whitespace-only
        // coproc_opencl nor the empty trailing device may erase the count 2 read before them.
        if (c.nvidia)
        {
            EXPECT_EQ(c.nvidiaCount, host.GetNvidiaCoprocs()[0].GetCount()) << c.name;
        }
    }
}

// The same text goes into both elements. Each space ends a field, so "1024  64" reads the empty
// middle field as 0 rather than shifting 64 left. Missing fields read 0, and a fourth number or a
// trailing newline is ignored.
TEST(HostRecordTest, ThreeNumbersInOneText)
{
    using Dim = CPXCHostCoprocNvidia::Dimensions;
    const struct
    {
        const char* text;
        Dim expected;
    } cases[] = {
        {"1024 1024 64", {1024, 1024, 64}},
        {"1024 1024", {1024, 1024, 0}},
        {"512", {512, 0, 0}},
        {"1024  64", {1024, 0, 64}},
        {"1024 1024 64 7", {1024, 1024, 64}},
        {"1024 1024 64\n", {1024, 1024, 64}},
        {"", {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        const std::string device = std::string("<coprocs><coproc_cuda><maxThreadsDim>") + c.text +
                                   "</maxThreadsDim><maxGridSize>" + c.text + "</maxGridSize></coproc_cuda></coprocs>";
        const CPXCHost host = ReadHost(HostInfo(device));
        ASSERT_EQ(1u, host.GetNvidiaCoprocs().size()) << c.text;
        EXPECT_EQ(c.expected, host.GetNvidiaCoprocs()[0].GetMaxThreadsDim()) << '"' << c.text << '"';
        EXPECT_EQ(c.expected, host.GetNvidiaCoprocs()[0].GetMaxGridSize()) << '"' << c.text << '"';
    }
}

// Reading into a record that already holds devices, platforms, version and connection state must
// clear all of them first, leaving only what the reply carries.
TEST(HostRecordTest, ReaderStartsFromAClearedRecord)
{
    // The reply is declared before host so that it outlives the record, which after ReadHostInfo
    // points into the reply's texts.
    CReply reply(HostInfo(""), "host_info");
    CPXCHost host = ReadHost(FullHostInfo());
    host.SetPlatforms(wxString("x86_64-pc-linux-gnu"), {"i686-pc-linux-gnu"});
    host.SetClientVersion(7, 24, 1);
    host.SetConnectionState(HOST_STATE_CONNECTED);
    ReadHostInfo(reply.Document(), host);
    EXPECT_TRUE(host.GetAMDCoprocs().empty());
    EXPECT_TRUE(host.GetNvidiaCoprocs().empty());
    EXPECT_EQ(0u, host.GetPlatformNameHash());
    EXPECT_TRUE(host.GetAlternatePlatforms().empty());
    EXPECT_EQ(0u, host.GetClientMajorVersion());
    EXPECT_EQ(HOST_STATE_NONE, host.GetConnectionState());
    EXPECT_EQ("kestrel", host.GetDomainName());
}

// A host_info refresh carries neither platforms nor client version; Assign keeps what get_state and the version
// exchange set, and never copies the connection state.
TEST(HostRecordTest, AssignKeepsWhatHostInfoLacks)
{
    // stored plays the record kept by the client: host_info data plus what get_state and the
    // version exchange set afterwards.
    CPXCHost stored = ReadHost(FullHostInfo());
    stored.SetPlatforms(wxString("x86_64-pc-linux-gnu"), {"i686-pc-linux-gnu"});
    stored.SetClientVersion(7, 24, 1);
    stored.SetConnectionState(HOST_STATE_CONNECTED);

    std::string changed = HostInfo("<coprocs>\n" + NVIDIA_GTX1660 + "</coprocs>\n");
    // Swaps d_free for another 12-digit value, 512110190592 to 400000000000, so the reply stays
    // well formed and only that field and the device list change.
    changed.replace(changed.find("512110190592"), 12, "400000000000");
    CPXCHost fresh = ReadHost(changed);
    // The address of fresh only serves as a distinct non-null handle; Assign must copy the handle,
    // unlike the connection state.
    fresh.SetHostHandle(reinterpret_cast<PXCHOST>(&fresh));
    fresh.SetConnectionState(HOST_STATE_DISCONNECTED);
    ASSERT_TRUE(stored.IsDifferent(fresh));

    stored.Assign(fresh);
    EXPECT_EQ(400000000000u, stored.GetDiskFree());
    EXPECT_TRUE(stored.GetAMDCoprocs().empty());
    ASSERT_EQ(1u, stored.GetNvidiaCoprocs().size());
    EXPECT_EQ(fresh.GetHostHandle(), stored.GetHostHandle());
    EXPECT_EQ("x86_64-pc-linux-gnu", stored.GetPlatformName());
    EXPECT_EQ(Hash("x86_64-pc-linux-gnu"), stored.GetPlatformNameHash());
    EXPECT_EQ(std::vector<wxString>{"i686-pc-linux-gnu"}, stored.GetAlternatePlatforms());
    EXPECT_EQ(7u, stored.GetClientMajorVersion());
    EXPECT_EQ(24u, stored.GetClientMinorVersion());
    EXPECT_EQ(1u, stored.GetClientRelease());
    EXPECT_EQ(HOST_STATE_CONNECTED, stored.GetConnectionState());

    // Values that are set do replace, each version number on its own.
    fresh.SetPlatforms(CPXCHashedString(), {"aarch64-unknown-linux-gnu"});
    // An empty platform name keeps the stored one, while a non-empty alternate list replaces the
    // old list. Version 8, 0, 0 replaces only the major number, since the zero minor keeps 24.
    fresh.SetClientVersion(8, 0, 0);
    stored.Assign(fresh);
    EXPECT_EQ("x86_64-pc-linux-gnu", stored.GetPlatformName());
    EXPECT_EQ(std::vector<wxString>{"aarch64-unknown-linux-gnu"}, stored.GetAlternatePlatforms());
    EXPECT_EQ(8u, stored.GetClientMajorVersion());
    EXPECT_EQ(24u, stored.GetClientMinorVersion());
    // The reverse case: a set platform name replaces the stored one, and an empty alternate list
    // keeps the previous list.
    fresh.SetPlatforms(wxString("aarch64-unknown-linux-gnu"), {});
    stored.Assign(fresh);
    EXPECT_EQ("aarch64-unknown-linux-gnu", stored.GetPlatformName());
    EXPECT_EQ(std::vector<wxString>{"aarch64-unknown-linux-gnu"}, stored.GetAlternatePlatforms());
}

// Client version, connection state and handle are left out of IsDifferent, while platform data and
// texts set through setters count. Each case is checked in both directions, so the comparison must
// be symmetric.
TEST(HostRecordTest, OnlyComparedFieldsMakeADifference)
{
    const CPXCHost base = ReadHost(FullHostInfo());
    const struct
    {
        const char* name;
        bool different;
        std::function<void(CPXCHost&)> change;
    } cases[] = {
        {"client version", false, [](CPXCHost& h) { h.SetClientVersion(7, 24, 1); }},
        {"connection state", false, [](CPXCHost& h) { h.SetConnectionState(HOST_STATE_CONNECTED); }},
        {"handle", false, [](CPXCHost& h) { h.SetHostHandle(reinterpret_cast<PXCHOST>(&h)); }},
        {"platform name", true, [](CPXCHost& h) { h.SetPlatforms(wxString("x86_64-pc-linux-gnu"), {}); }},
        {"alternate platforms", true, [](CPXCHost& h) { h.SetPlatforms(CPXCHashedString(), {"i686-pc-linux-gnu"}); }},
        {"domain name set by text", true, [](CPXCHost& h) { h.SetDomainName(wxString("kestrel.local")); }},
    };
    for (const auto& c : cases)
    {
        CPXCHost changed = base;
        c.change(changed);
        EXPECT_EQ(c.different, changed.IsDifferent(base)) << c.name;
        EXPECT_EQ(c.different, base.IsDifferent(changed)) << c.name;
    }

    // SetDomainName with the text already read must compare equal, so setters must hash their text
    // the same way the reader does.
    CPXCHost renamed = base;
    renamed.SetDomainName(wxString("kestrel"));
    EXPECT_TRUE(renamed.IsEqual(base)) << "a text set by the library hashes as the same text read from a reply";
}

// Registers one host in the client state for each test and records its host update events; tests
// reach the host through the returned handle.
class HostRefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxString password = "pw";
        ASSERT_EQ(PXCERR_SUCCESS,
                  CPXCClient::GetClientState()->AddHost("kestrel.example.org", password, 31416, false, &m_handle));
        // The background connect to the unreachable name must end before the test sets the state itself.
        for (int waited = 0; waited < 30000 && !ConnectAttemptEnded(); waited += 20)
            wxMilliSleep(20);
        // Fails the test if the connect attempt is still running after about 30000 ms of 20 ms
        // sleeps.
        ASSERT_TRUE(ConnectAttemptEnded());
        // The recorder is registered only now, so events raised while connecting are not recorded
        // and each Drain sees only what the test body raised.
        CPXCClient::GetEventManager()->Register(&m_recorder, wxEVT_PXC_HOST_UPDATE);
    }

    // The attempt has ended once the state leaves NONE and CONNECTING, whichever final state it
    // reaches.
    bool ConnectAttemptEnded()
    {
        const int32_t state = Host().GetConnectionState();
        return state != HOST_STATE_NONE && state != HOST_STATE_CONNECTING;
    }

    // Looks the host up on each call; the handle must come from a successful AddHost, because the
    // result is dereferenced without a check.
    CHost& Host() { return *CClientState::FindHost(m_handle); }

    // A client instance that lives as long as the fixture; SetUp reaches the shared state through
    // CPXCClient's static accessors.
    CPXCClient m_client;
    PXCHOST m_handle = nullptr;
    CEventRecorder m_recorder;
};

// The refresh replaces the connection name with the reply's domain name, and each refresh leaves
// exactly one recorded update event. The CopyTo at the end shows that version, connection state
// and handle survive a refresh whose host_info lacks them.
TEST_F(HostRefreshTest, VersionAndConnectionStateRaiseNoUpdate)
{
    EXPECT_EQ("kestrel.example.org", Host().GetDomainName());
    EXPECT_FALSE(Host().RefreshHostInfo(ReadHost(FullHostInfo())));
    EXPECT_EQ("kestrel", Host().GetDomainName()) << "the client's domain name replaces the connection name";
    EXPECT_EQ(1u, m_recorder.Drain().size());

    Host().SetClientVersion(7, 24, 1);
    Host().SetConnectionState(HOST_STATE_CONNECTED, wxEVT_NULL);
    EXPECT_TRUE(Host().RefreshHostInfo(ReadHost(FullHostInfo())));
    EXPECT_EQ(1u, m_recorder.Drain().size());

    CPXCHost copy;
    Host().CopyTo(copy);
    EXPECT_EQ(7u, copy.GetClientMajorVersion());
    EXPECT_EQ(HOST_STATE_CONNECTED, copy.GetConnectionState());
    EXPECT_EQ(m_handle, copy.GetHostHandle());
}

// Platforms set by a state sync must survive the next host_info refresh, as the copy shows.
TEST_F(HostRefreshTest, PlatformsOfAStateSyncDoNotMakeEveryRefreshAChange)
{
    EXPECT_FALSE(Host().RefreshHostInfo(ReadHost(FullHostInfo())));
    Host().SetPlatforms(wxString("x86_64-pc-linux-gnu"), {"i686-pc-linux-gnu"});
    EXPECT_TRUE(Host().RefreshHostInfo(ReadHost(FullHostInfo())));
    EXPECT_EQ(1u, m_recorder.Drain().size());
    CPXCHost copy;
    Host().CopyTo(copy);
    EXPECT_EQ("x86_64-pc-linux-gnu", copy.GetPlatformName());
}

// Delays are truncated to whole seconds for the check, so task_mode_delay 3540.25 reads 3540;
// disallow_attach's bool widens to 1.
TEST(HostStatusRecordTest, ReadsEveryField)
{
    std::string next;
    const CPXCHostStatus status = ReadStatus(CC_STATUS, &next);
    // Reading must stop at the end of cc_status, leaving trailer as the next element.
    EXPECT_EQ("trailer", next);
    const struct
    {
        const char* name;
        int64_t value, expected;
    } fields[] = {
        {"network_status", status.GetNetworkStatus(), 2},
        {"task_suspend_reason", status.GetTaskSuspendReason(), 4},
        {"task_mode", status.GetTaskMode(), PXCRUNMODE_NEVER},
        {"task_mode_perm", status.GetTaskModePermanent(), PXCRUNMODE_ALWAYS},
        {"task_mode_delay", static_cast<int64_t>(status.GetTaskModeDelay()), 3540},
        {"gpu_suspend_reason", status.GetGPUSuspendReason(), 2},
        {"gpu_mode", status.GetGPUMode(), PXCRUNMODE_AUTO},
        {"gpu_mode_perm", status.GetGPUModePermanent(), PXCRUNMODE_NEVER},
        {"gpu_mode_delay", static_cast<int64_t>(status.GetGPUModeDelay()), 600},
        {"network_suspend_reason", status.GetNetworkSuspendReason(), 2048},
        {"network_mode", status.GetNetworkMode(), PXCRUNMODE_AUTO},
        {"network_mode_perm", status.GetNetworkModePermanent(), PXCRUNMODE_ALWAYS},
        {"network_mode_delay", static_cast<int64_t>(status.GetNetworkModeDelay()), 7200},
        {"disallow_attach", status.IsAttachDisallowed(), 1},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.expected, f.value) << f.name;
}

// Each value is read from a minimal cc_status holding one element, and a value outside the
// accepted set reads as 0 instead of passing through.
TEST(HostStatusRecordTest, AllowLists)
{
    using Getter = int32_t (CPXCHostStatus::*)() const;
    const struct
    {
        const char* tag;
        const char* value;
        Getter get;
        int32_t expected;
    } cases[] = {
        // the core client's always 1, auto 2, never 3 in the library's numbers; it never sends restore
        {"task_mode", "1", &CPXCHostStatus::GetTaskMode, PXCRUNMODE_ALWAYS},
        {"task_mode", "2", &CPXCHostStatus::GetTaskMode, PXCRUNMODE_AUTO},
        {"task_mode", "3", &CPXCHostStatus::GetTaskMode, PXCRUNMODE_NEVER},
        {"task_mode", "4", &CPXCHostStatus::GetTaskMode, 0},
        {"task_mode", "5", &CPXCHostStatus::GetTaskMode, 0},
        {"task_mode", "0", &CPXCHostStatus::GetTaskMode, 0},
        {"gpu_mode_perm", "-1", &CPXCHostStatus::GetGPUModePermanent, 0},
        {"gpu_mode", "3", &CPXCHostStatus::GetGPUMode, PXCRUNMODE_NEVER},
        {"network_mode", "3", &CPXCHostStatus::GetNetworkMode, PXCRUNMODE_NEVER},
        {"network_mode_perm", "2", &CPXCHostStatus::GetNetworkModePermanent, PXCRUNMODE_AUTO},
        {"task_suspend_reason", "3", &CPXCHostStatus::GetTaskSuspendReason, 0},
        {"task_suspend_reason", "512", &CPXCHostStatus::GetTaskSuspendReason, 512},
        {"task_suspend_reason", "1", &CPXCHostStatus::GetTaskSuspendReason, 1},
        {"gpu_suspend_reason", "4096", &CPXCHostStatus::GetGPUSuspendReason, 4096},
        {"gpu_suspend_reason", "8192", &CPXCHostStatus::GetGPUSuspendReason, 0},
        {"network_suspend_reason", "-2147483648", &CPXCHostStatus::GetNetworkSuspendReason, 0},
        {"network_status", "3", &CPXCHostStatus::GetNetworkStatus, 3},
        {"network_status", "4", &CPXCHostStatus::GetNetworkStatus, 0},
        {"network_status", "0", &CPXCHostStatus::GetNetworkStatus, 0},
    };
    // Suspend reasons are matched as whole values: 3 reads 0 although 1 alone is accepted, and
    // 8192 reads 0 while 4096 passes.
    for (const auto& c : cases)
    {
        const std::string xml = std::string("<cc_status><") + c.tag + ">" + c.value + "</" + c.tag + "></cc_status>";
        // Calls the getter through the member pointer on the temporary record that ReadStatus
        // returns.
        EXPECT_EQ(c.expected, (ReadStatus(xml).*c.get)()) << c.tag << " " << c.value;
    }
}

// ams_password_error, simple_gui_only and max_event_log_lines are not kept, and trailer lies
// outside cc_status. 18 is the 17 cc_status leaves plus trailer.
TEST(HostStatusRecordTest, EveryReadFieldIsCompared)
{
    const std::set<std::string> ignored = {"ams_password_error", "simple_gui_only", "max_event_log_lines", "trailer"};
    const CPXCHostStatus base = ReadStatus(CC_STATUS);
    size_t tested = 0;
    for (const CMutation& m : LeafMutations(CC_STATUS))
    {
        EXPECT_EQ(ignored.count(m.tag) == 0, ReadStatus(m.xml).IsDifferent(base)) << m.tag;
        ++tested;
    }
    EXPECT_EQ(18u, tested);

    // Handles identify a record rather than describe it, so changing both must leave the records
    // equal.
    CPXCHostStatus otherHandles = base;
    otherHandles.SetHostHandle(reinterpret_cast<PXCHOST>(&otherHandles));
    otherHandles.SetHostStatusHandle(reinterpret_cast<PXCHOSTSTATUS>(&otherHandles));
    EXPECT_TRUE(otherHandles.IsEqual(base));
}
} // namespace
