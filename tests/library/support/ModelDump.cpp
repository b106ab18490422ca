/*
 * Writes a host's whole model as one text, so that two hosts can be compared by plain string
 * equality. The constructor first maps every object of the host to a name of its family and its
 * position in the list, such as "task#3", so that handles print the same way in two hosts even
 * though their addresses differ. Dump then writes the host record and extra host state, the
 * status, and each list's records one per line. Fields overloads list each record type's getters,
 * and Put overloads format each value type as " Name=value". A getter that has no line in Fields
 * is not compared.
 */
#include "tests/library/support/ModelDump.h"

#include <cstring>
#include <vector>

#include "library/client/App.h"
#include "library/client/AppVersion.h"
#include "library/client/Host.h"
#include "library/client/Message.h"
#include "library/client/Notification.h"
#include "library/client/Project.h"
#include "library/client/Task.h"
#include "library/client/TaskInstance.h"
#include "library/client/Transfer.h"

std::string CModelDump::Dump(CHost& host)
{
    // Naming happens in the constructor, before any text, so a handle to an object further down
    // any list already has a name.
    CModelDump dump(host);
    CPXCHost record;
    // Copies into the public record type, so the dump sees what the library exposes through its
    // copies.
    host.CopyTo(record);
    dump.m_text += "host:";
    dump.Fields(record);
    // State kept on the host outside the record, written after the record's fields on the same
    // line.
    dump.Put("LastMessageSeqno", host.GetLastMessageSeqno());
    dump.Put("LastNoticeSeqno", host.GetLastNoticeSeqno());
    dump.Put("StateSyncRequested", host.IsStateSyncRequested());
    CPXCHostStatus status;
    host.GetStatus().CopyTo(status);
    dump.m_text += "\nstatus:";
    dump.Fields(status);
    dump.m_text += '\n';
    dump.Records<CProject, CPXCProject>(host.GetProjects(), "project");
    dump.Records<CApp, CPXCApp>(host.GetApps(), "app");
    dump.Records<CAppVersion, CPXCAppVersion>(host.GetAppVersions(), "appversion");
    dump.Records<CTask, CPXCTask>(host.GetTasks(), "task");
    dump.Records<CTaskInstance, CPXCTaskInstance>(host.GetTaskInstances(), "instance");
    dump.Records<CTransfer, CPXCTransfer>(host.GetTransfers(), "transfer");
    dump.Records<CMessage, CPXCMessage>(host.GetMessages(), "message");
    dump.Records<CNotification, CPXCNotification>(host.GetNotifications(), "notice");
    return dump.m_text;
}

CModelDump::CModelDump(CHost& host)
{
    // Only the host and its status are named apart from the lists; any handle outside these and
    // the lists prints as "gone".
    m_names[&host] = "host";
    m_names[&host.GetStatus()] = "status";
    Name(host.GetProjects(), "project");
    Name(host.GetApps(), "app");
    Name(host.GetAppVersions(), "appversion");
    Name(host.GetTasks(), "task");
    Name(host.GetTaskInstances(), "instance");
    Name(host.GetTransfers(), "transfer");
    Name(host.GetMessages(), "message");
    Name(host.GetNotifications(), "notice");
}

// Names follow snapshot order, so equal lists in equal order give equal names in both hosts.
void CModelDump::Name(CObjectList& list, const char* family)
{
    std::vector<CObject*> objects;
    list.Snapshot(objects);
    for (size_t i = 0; i < objects.size(); ++i)
        m_names[objects[i]] = family + ('#' + std::to_string(i));
}

// Every object in the list must really be an Internal, because the cast is unchecked; each call in
// Dump pairs a list with its own type.
template <class Internal, class Record> void CModelDump::Records(CObjectList& list, const char* family)
{
    std::vector<CObject*> objects;
    list.Snapshot(objects);
    for (CObject* object : objects)
    {
        Record record;
        static_cast<Internal*>(object)->CopyTo(record);
        m_text += family;
        m_text += ':';
        Fields(record);
        m_text += '\n';
    }
}

// Text is written quoted and as UTF-8.
void CModelDump::Put(const char* name, const wxString& value)
{
    m_text += ' ';
    m_text += name;
    m_text += "=\"";
    m_text += value.utf8_string();
    m_text += '"';
}

void CModelDump::Put(const char* name, uint64_t value)
{
    m_text += ' ';
    m_text += name;
    m_text += '=';
    m_text += std::to_string(value);
}

void CModelDump::Put(const char* name, int32_t value)
{
    m_text += ' ';
    m_text += name;
    m_text += '=';
    m_text += std::to_string(value);
}

// The uint64_t overload then writes the raw bit pattern in decimal, so 1.0 appears as
// 4607182418800017408.
void CModelDump::Put(const char* name, double value)
{
    // The bits, so that a NaN equals itself and 0 differs from -0.
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put(name, bits);
}

// A valid time is written as its wxLongLong value, cast to uint64_t; an invalid one becomes the
// quoted word "invalid" and so cannot match any number.
void CModelDump::Put(const char* name, const wxDateTime& value)
{
    if (value.IsValid())
        Put(name, static_cast<uint64_t>(value.GetValue().GetValue()));
    else
        Put(name, wxString("invalid"));
}

void CModelDump::Put(const char* name, const wxTimeSpan& value)
{
    // The span's wxLongLong value, cast to uint64_t, so negative spans wrap but stay distinct.
    Put(name, static_cast<uint64_t>(value.GetValue().GetValue()));
}

// Each of the three values is written under the same name, giving three entries in a row.
void CModelDump::Put(const char* name, const std::array<uint32_t, 3>& value)
{
    for (uint32_t dimension : value)
        Put(name, dimension);
}

void CModelDump::Put(const char* name, const std::vector<wxString>& value)
{
    // The count comes first, so a list of two entries is written as "=2" followed by two quoted
    // entries, and an empty list still leaves a mark.
    Put(name, static_cast<uint64_t>(value.size()));
    for (const wxString& text : value)
        Put(name, text);
}

// Nested records are written as their count, then each one's fields inside braces, using the
// Fields overload that matches Record.
template <class Record> void CModelDump::Put(const char* name, const std::vector<Record>& value)
{
    Put(name, static_cast<uint64_t>(value.size()));
    for (const Record& record : value)
    {
        m_text += " {";
        Fields(record);
        m_text += " }";
    }
}

// A single nested OpenCL record, written in braces with no count.
void CModelDump::Put(const char* name, const CPXCHostCoprocOpenCL& value)
{
    m_text += ' ';
    m_text += name;
    m_text += " {";
    Fields(value);
    m_text += " }";
}

// Handles are matched by pointer against the names built in the constructor; a null handle is
// written as the quoted word "null".
void CModelDump::Handle(const char* name, const void* handle)
{
    if (!handle)
    {
        Put(name, wxString("null"));
        return;
    }
    const auto found = m_names.find(handle);
    // An object that left the model keeps a handle that names nothing in it.
    Put(name, wxString(found != m_names.end() ? found->second : std::string("gone")));
}

// The host record's own handle is written first; if it points at the dumped host, it prints as
// "host".
void CModelDump::Fields(const CPXCHost& r)
{
    Handle("Host", r.GetHostHandle());
    Put("ConnectionState", r.GetConnectionState());
    Put("DomainName", r.GetDomainName());
    Put("DomainNameHash", r.GetDomainNameHash());
    Put("HostCPID", r.GetHostCPID());
    Put("HostCPIDHash", r.GetHostCPIDHash());
    Put("IPAddress", r.GetIPAddress());
    Put("IPAddressHash", r.GetIPAddressHash());
    Put("TimeZone", r.GetTimeZone());
    Put("BenchmarksDate", r.GetBenchmarksDate());
    Put("OSName", r.GetOSName());
    Put("OSNameHash", r.GetOSNameHash());
    Put("OSVersion", r.GetOSVersion());
    Put("OSVersionHash", r.GetOSVersionHash());
    Put("ClientMajorVersion", r.GetClientMajorVersion());
    Put("ClientMinorVersion", r.GetClientMinorVersion());
    Put("ClientRelease", r.GetClientRelease());
    Put("ProcessorCount", r.GetProcessorCount());
    Put("ProcessorVendor", r.GetProcessorVendor());
    Put("ProcessorVendorHash", r.GetProcessorVendorHash());
    Put("ProcessorModel", r.GetProcessorModel());
    Put("ProcessorModelHash", r.GetProcessorModelHash());
    Put("ProcessorFeatures", r.GetProcessorFeatures());
    Put("ProcessorFeaturesHash", r.GetProcessorFeaturesHash());
    Put("MemoryCache", r.GetMemoryCache());
    Put("FloatingPointSpeed", r.GetFloatingPointSpeed());
    Put("IntegerSpeed", r.GetIntegerSpeed());
    Put("MemoryBandwidth", r.GetMemoryBandwidth());
    Put("MemorySize", r.GetMemorySize());
    Put("SwapSize", r.GetSwapSize());
    Put("DiskTotal", r.GetDiskTotal());
    Put("DiskFree", r.GetDiskFree());
    Put("PlatformName", r.GetPlatformName());
    Put("PlatformNameHash", r.GetPlatformNameHash());
    // A list of strings, written as its count and then each entry.
    Put("AlternatePlatforms", r.GetAlternatePlatforms());
    // Both coprocessor lists go through the record template, which calls the AMD and Nvidia Fields
    // overloads below.
    Put("AMDCoprocs", r.GetAMDCoprocs());
    Put("NvidiaCoprocs", r.GetNvidiaCoprocs());
}

// The status record carries the host handle and its own handle, which print as "host" and "status"
// when they point at the objects named in the constructor.
void CModelDump::Fields(const CPXCHostStatus& r)
{
    Handle("Host", r.GetHostHandle());
    Handle("HostStatus", r.GetHostStatusHandle());
    Put("NetworkStatus", r.GetNetworkStatus());
    Put("TaskSuspendReason", r.GetTaskSuspendReason());
    Put("TaskMode", r.GetTaskMode());
    Put("TaskModePermanent", r.GetTaskModePermanent());
    Put("TaskModeDelay", r.GetTaskModeDelay());
    Put("GPUSuspendReason", r.GetGPUSuspendReason());
    Put("GPUMode", r.GetGPUMode());
    Put("GPUModePermanent", r.GetGPUModePermanent());
    Put("GPUModeDelay", r.GetGPUModeDelay());
    Put("NetworkSuspendReason", r.GetNetworkSuspendReason());
    Put("NetworkMode", r.GetNetworkMode());
    Put("NetworkModePermanent", r.GetNetworkModePermanent());
    Put("NetworkModeDelay", r.GetNetworkModeDelay());
    Put("IsAttachDisallowed", r.IsAttachDisallowed());
}

// A project names itself through its Project handle; other records that point at this project
// print the same "project#N".
void CModelDump::Fields(const CPXCProject& r)
{
    Handle("Host", r.GetHostHandle());
    Handle("Project", r.GetProjectHandle());
    Put("MasterURL", r.GetMasterURL());
    Put("MasterURLHash", r.GetMasterURLHash());
    Put("ProjectName", r.GetProjectName());
    Put("ProjectNameHash", r.GetProjectNameHash());
    Put("UserName", r.GetUserName());
    Put("UserNameHash", r.GetUserNameHash());
    Put("TeamName", r.GetTeamName());
    Put("TeamNameHash", r.GetTeamNameHash());
    Put("HostID", r.GetHostID());
    Put("ResourceShare", r.GetResourceShare());
    Put("DurationCorrectionFactor", r.GetDurationCorrectionFactor());
    Put("CrossProjectID", r.GetCrossProjectID());
    Put("CrossProjectIDHash", r.GetCrossProjectIDHash());
    Put("CPIDTime", r.GetCPIDTime());
    Put("UserTotalCredit", r.GetUserTotalCredit());
    Put("UserAverageCredit", r.GetUserAverageCredit());
    Put("HostTotalCredit", r.GetHostTotalCredit());
    Put("HostAverageCredit", r.GetHostAverageCredit());
    Put("IsMasterURLFetchPending", r.IsMasterURLFetchPending());
    Put("MasterFetchFailures", r.GetMasterFetchFailures());
    Put("MinimumRPCTime", r.GetMinimumRPCTime());
    Put("NextRPCTime", r.GetNextRPCTime());
    Put("LastRPCTime", r.GetLastRPCTime());
    Put("SchedulerRPCPending", r.GetSchedulerRPCPending());
    Put("RPCFailures", r.GetRPCFailures());
    Put("IsTrickleUpPending", r.IsTrickleUpPending());
    Put("IsNonCPUIntensive", r.IsNonCPUIntensive());
    Put("IsAttachedViaAccountManager", r.IsAttachedViaAccountManager());
    Put("IsAnonymousPlatform", r.IsAnonymousPlatform());
    Put("IsSchedulerRPCInProgress", r.IsSchedulerRPCInProgress());
    Put("IsDontRequestMoreWork", r.IsDontRequestMoreWork());
    Put("IsSuspendedViaGUI", r.IsSuspendedViaGUI());
    // The project's links are a nested record list, written through the CPXCProjectLink overload.
    Put("Links", r.GetLinks());
}

// Links carry no handles, only text paired with its hash.
void CModelDump::Fields(const CPXCProjectLink& r)
{

    Put("Name", r.GetName());
    Put("NameHash", r.GetNameHash());
    Put("Description", r.GetDescription());
    Put("DescriptionHash", r.GetDescriptionHash());
    Put("URL", r.GetURL());
    Put("URLHash", r.GetURLHash());
}

// Names the app's host and project, so a wrong owner shows up as a different name or "gone".
void CModelDump::Fields(const CPXCApp& r)
{
    Handle("Host", r.GetHostHandle());
    Handle("Project", r.GetProjectHandle());
    Handle("App", r.GetAppHandle());
    Put("ProjectURL", r.GetProjectURL());
    Put("ProjectURLHash", r.GetProjectURLHash());
    Put("Name", r.GetName());
    Put("NameHash", r.GetNameHash());
    Put("UserFriendlyName", r.GetUserFriendlyName());
    Put("UserFriendlyNameHash", r.GetUserFriendlyNameHash());
    Put("IsNonCPUIntensive", r.IsNonCPUIntensive());
}

// App versions carry four handles, from the host down to their own.
void CModelDump::Fields(const CPXCAppVersion& r)
{
    Handle("Host", r.GetHostHandle());
    Handle("Project", r.GetProjectHandle());
    Handle("App", r.GetAppHandle());
    Handle("AppVersion", r.GetAppVersionHandle());
    Put("ProjectURL", r.GetProjectURL());
    Put("ProjectURLHash", r.GetProjectURLHash());
    Put("AppName", r.GetAppName());
    Put("AppNameHash", r.GetAppNameHash());
    Put("PlanClass", r.GetPlanClass());
    Put("PlanClassHash", r.GetPlanClassHash());
    Put("VersionNumber", r.GetVersionNumber());
}

// Task records point to host, project and app, then give their bounds and estimate.
void CModelDump::Fields(const CPXCTask& r)
{
    Handle("Host", r.GetHostHandle());
    Handle("Project", r.GetProjectHandle());
    Handle("App", r.GetAppHandle());
    Handle("Task", r.GetTaskHandle());
    Put("ProjectURL", r.GetProjectURL());
    Put("ProjectURLHash", r.GetProjectURLHash());
    Put("AppName", r.GetAppName());
    Put("AppNameHash", r.GetAppNameHash());
    Put("Name", r.GetName());
    Put("NameHash", r.GetNameHash());
    Put("DiskBound", r.GetDiskBound());
    Put("FLOPsBound", r.GetFLOPsBound());
    Put("MemoryBound", r.GetMemoryBound());
    Put("FLOPsEstimate", r.GetFLOPsEstimate());
}

// Six handles tie a task instance to every object above it; a wrong link after a merge changes one
// of these names.
void CModelDump::Fields(const CPXCTaskInstance& r)
{
    Handle("Host", r.GetHostHandle());
    Handle("Project", r.GetProjectHandle());
    Handle("App", r.GetAppHandle());
    Handle("AppVersion", r.GetAppVersionHandle());
    Handle("Task", r.GetTaskHandle());
    Handle("TaskInstance", r.GetTaskInstanceHandle());
    Put("ProjectURL", r.GetProjectURL());
    Put("ProjectURLHash", r.GetProjectURLHash());
    Put("TaskName", r.GetTaskName());
    Put("TaskNameHash", r.GetTaskNameHash());
    Put("Name", r.GetName());
    Put("NameHash", r.GetNameHash());
    Put("VersionNumber", r.GetVersionNumber());
    Put("PlanClass", r.GetPlanClass());
    Put("PlanClassHash", r.GetPlanClassHash());
    Put("State", r.GetState());
    Put("ExitStatus", r.GetExitStatus());
    Put("ReportDeadline", r.GetReportDeadline());
    Put("ReceivedTime", r.GetReceivedTime());
    Put("CompletedTime", r.GetCompletedTime());
    Put("FinalCPUTime", r.GetFinalCPUTime());
    Put("FinalElapsedTime", r.GetFinalElapsedTime());
    Put("IsReadyToReport", r.IsReadyToReport());
    Put("IsServerAcknowledged", r.IsServerAcknowledged());
    Put("IsSuspendedViaGUI", r.IsSuspendedViaGUI());
    Put("IsCoprocessorMissing", r.IsCoprocessorMissing());
    Put("HasActiveTask", r.HasActiveTask());
    Put("SchedulerState", r.GetSchedulerState());
    Put("ActiveTaskState", r.GetActiveTaskState());
    Put("Slot", r.GetSlot());
    Put("ProcessId", r.GetProcessId());
    Put("CheckpointCPUTime", r.GetCheckpointCPUTime());
    Put("CurrentCPUTime", r.GetCurrentCPUTime());
    Put("FractionDone", r.GetFractionDone());
    Put("ElapsedTime", r.GetElapsedTime());
    Put("SwapSize", r.GetSwapSize());
    Put("WorkingSetSize", r.GetWorkingSetSize());
    Put("SmoothedWorkingSetSize", r.GetSmoothedWorkingSetSize());
    Put("PageFaultRate", r.GetPageFaultRate());
    Put("EstimatedCPUTimeRemaining", r.GetEstimatedCPUTimeRemaining());
    Put("SupportsGraphics", r.SupportsGraphics());
    Put("IsSchedulerWait", r.IsSchedulerWait());
    Put("IsTooLarge", r.IsTooLarge());
    Put("NeedsSharedMemory", r.NeedsSharedMemory());
    Put("IsEDFScheduled", r.IsEDFScheduled());
    Put("GraphicsExecPath", r.GetGraphicsExecPath());
    Put("GraphicsExecPathHash", r.GetGraphicsExecPathHash());
    Put("WebGraphicsURL", r.GetWebGraphicsURL());
    Put("WebGraphicsURLHash", r.GetWebGraphicsURLHash());
    Put("RemoteDesktopAddress", r.GetRemoteDesktopAddress());
    Put("RemoteDesktopAddressHash", r.GetRemoteDesktopAddressHash());
    Put("SlotPath", r.GetSlotPath());
    Put("SlotPathHash", r.GetSlotPathHash());
    // Resources is written once as text and once as its hash.
    Put("Resources", r.GetResources());
    Put("ResourcesHash", r.GetResourcesHash());
}

// Transfers point to their host and project and have no app or task handle.
void CModelDump::Fields(const CPXCTransfer& r)
{
    Handle("Host", r.GetHostHandle());
    Handle("Project", r.GetProjectHandle());
    Handle("Transfer", r.GetTransferHandle());
    Put("ProjectURL", r.GetProjectURL());
    Put("ProjectURLHash", r.GetProjectURLHash());
    Put("Name", r.GetName());
    Put("NameHash", r.GetNameHash());
    Put("TimeSoFar", r.GetTimeSoFar());
    Put("ProjectBackoff", r.GetProjectBackoff());
    Put("FirstRequestTime", r.GetFirstRequestTime());
    Put("NextRequestTime", r.GetNextRequestTime());
    Put("RetryCount", r.GetRetryCount());
    Put("Size", r.GetSize());
    Put("LastBytesTransferred", r.GetLastBytesTransferred());
    Put("FileOffset", r.GetFileOffset());
    Put("TransferSpeed", r.GetTransferSpeed());
    Put("IsSticky", r.IsSticky());
    Put("IsPersistent", r.IsPersistent());
    Put("IsActive", r.IsActive());
    Put("IsUpload", r.IsUpload());
}

// The message's project handle goes through Handle, which writes "null" when it is absent.
void CModelDump::Fields(const CPXCMessage& r)
{
    Handle("Host", r.GetHostHandle());
    Handle("Message", r.GetMessageHandle());
    Handle("Project", r.GetProjectHandle());
    Put("SequenceNumber", r.GetSequenceNumber());
    Put("Priority", r.GetPriority());
    Put("Time", r.GetTime());
    Put("ProjectName", r.GetProjectName());
    Put("ProjectNameHash", r.GetProjectNameHash());
    Put("Body", r.GetBody());
    Put("BodyHash", r.GetBodyHash());
}

// Notifications are dumped like messages, with their handles first and then text paired with
// hashes.
void CModelDump::Fields(const CPXCNotification& r)
{
    Handle("Host", r.GetHostHandle());
    Handle("Notification", r.GetNotificationHandle());
    Handle("Project", r.GetProjectHandle());
    Put("SequenceNumber", r.GetSequenceNumber());
    Put("CreateTime", r.GetCreateTime());
    Put("ArrivalTime", r.GetArrivalTime());
    Put("IsPrivate", r.IsPrivate());
    Put("Category", r.GetCategory());
    Put("CategoryHash", r.GetCategoryHash());
    Put("Link", r.GetLink());
    Put("LinkHash", r.GetLinkHash());
    Put("ProjectName", r.GetProjectName());
    Put("ProjectNameHash", r.GetProjectNameHash());
    Put("Title", r.GetTitle());
    Put("TitleHash", r.GetTitleHash());
    Put("Description", r.GetDescription());
    Put("DescriptionHash", r.GetDescriptionHash());
    Put("GUID", r.GetGUID());
    Put("GUIDHash", r.GetGUIDHash());
    Put("FeedURL", r.GetFeedURL());
    Put("FeedURLHash", r.GetFeedURLHash());
}

// AMD coprocessor entries have no handles; their nested OpenCL record is written through the brace
// overload above.
void CModelDump::Fields(const CPXCHostCoprocAMD& r)
{

    Put("Count", r.GetCount());
    Put("Name", r.GetName());
    Put("NameHash", r.GetNameHash());
    Put("CALVersion", r.GetCALVersion());
    Put("CALVersionHash", r.GetCALVersionHash());
    Put("HasCAL", r.HasCAL());
    Put("HasOpenCL", r.HasOpenCL());
    Put("HasDoublePrecision", r.HasDoublePrecision());
    Put("PeakFlops", r.GetPeakFlops());
    Put("Target", r.GetTarget());
    Put("AvailableRAM", r.GetAvailableRAM());
    Put("LocalRAM", r.GetLocalRAM());
    Put("UncachedRemoteRAM", r.GetUncachedRemoteRAM());
    Put("CachedRemoteRAM", r.GetCachedRemoteRAM());
    Put("EngineClock", r.GetEngineClock());
    Put("MemoryClock", r.GetMemoryClock());
    Put("WavefrontSize", r.GetWavefrontSize());
    Put("SIMDCount", r.GetSIMDCount());
    Put("PitchAlignment", r.GetPitchAlignment());
    Put("SurfaceAlignment", r.GetSurfaceAlignment());
    Put("Max1DWidth", r.GetMax1DWidth());
    Put("Max2DWidth", r.GetMax2DWidth());
    Put("Max2DHeight", r.GetMax2DHeight());
    Put("OpenCL", r.GetOpenCL());
}

// MaxThreadsDim and MaxGridSize are three-value arrays, so each name appears three times in a row.
void CModelDump::Fields(const CPXCHostCoprocNvidia& r)
{

    Put("Count", r.GetCount());
    Put("Name", r.GetName());
    Put("NameHash", r.GetNameHash());
    Put("CUDAVersion", r.GetCUDAVersion());
    Put("CUDAVersionHash", r.GetCUDAVersionHash());
    Put("DriverVersion", r.GetDriverVersion());
    Put("DriverVersionHash", r.GetDriverVersionHash());
    Put("HasCUDA", r.HasCUDA());
    Put("HasOpenCL", r.HasOpenCL());
    Put("PeakFlops", r.GetPeakFlops());
    Put("AvailableRAM", r.GetAvailableRAM());
    Put("TotalGlobalMemory", r.GetTotalGlobalMemory());
    Put("TotalConstantMemory", r.GetTotalConstantMemory());
    Put("SharedMemoryPerBlock", r.GetSharedMemoryPerBlock());
    Put("RegistersPerBlock", r.GetRegistersPerBlock());
    Put("WarpSize", r.GetWarpSize());
    Put("MemoryPitch", r.GetMemoryPitch());
    Put("MaxThreadsPerBlock", r.GetMaxThreadsPerBlock());
    Put("MaxThreadsDim", r.GetMaxThreadsDim());
    Put("MaxGridSize", r.GetMaxGridSize());
    Put("ClockRate", r.GetClockRate());
    Put("Major", r.GetMajor());
    Put("Minor", r.GetMinor());
    Put("TextureAlignment", r.GetTextureAlignment());
    Put("DeviceOverlap", r.GetDeviceOverlap());
    Put("MultiprocessorCount", r.GetMultiprocessorCount());
    Put("OpenCL", r.GetOpenCL());
}

// The innermost record, reached only through the AMD and Nvidia coprocessor overloads.
void CModelDump::Fields(const CPXCHostCoprocOpenCL& r)
{

    Put("Name", r.GetName());
    Put("NameHash", r.GetNameHash());
    Put("Vendor", r.GetVendor());
    Put("VendorHash", r.GetVendorHash());
    Put("VendorId", r.GetVendorId());
    Put("Available", r.GetAvailable());
    Put("HalfFPConfig", r.GetHalfFPConfig());
    Put("SingleFPConfig", r.GetSingleFPConfig());
    Put("DoubleFPConfig", r.GetDoubleFPConfig());
    Put("LittleEndian", r.GetLittleEndian());
    Put("ExecutionCapabilities", r.GetExecutionCapabilities());
    Put("Extensions", r.GetExtensions());
    Put("ExtensionsHash", r.GetExtensionsHash());
    Put("GlobalMemorySize", r.GetGlobalMemorySize());
    Put("LocalMemorySize", r.GetLocalMemorySize());
    Put("MaxClockFrequency", r.GetMaxClockFrequency());
    Put("MaxComputeUnits", r.GetMaxComputeUnits());
    Put("PlatformVersion", r.GetPlatformVersion());
    Put("PlatformVersionHash", r.GetPlatformVersionHash());
    Put("DeviceVersion", r.GetDeviceVersion());
    Put("DeviceVersionHash", r.GetDeviceVersionHash());
    Put("DriverVersion", r.GetDriverVersion());
    Put("DriverVersionHash", r.GetDriverVersionHash());
}
