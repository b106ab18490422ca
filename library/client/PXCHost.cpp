/*
 * Copies, compares and resets the host record declared in PXCHost.h. Assign overwrites this host
 * from another record but keeps the platform list and client version when the source leaves them
 * empty or zero, so a later host_info update does not wipe values from get_state or the version
 * exchange. IsEqual compares field by field and uses DevicesEqual for the two coprocessor lists.
 * Clear puts every field back to the value its in-class initializer gives.
 */
#include "library/client/PXCHost.h"

#include <algorithm>

namespace
{
// True only when both vectors are the same length and each pair at the same index passes IsEqual.
// The four-iterator std::equal checks the lengths, and two empty lists compare equal. Order
// matters: the same two GPUs listed in swapped order compare unequal.
template <class Device> bool DevicesEqual(const std::vector<Device>& left, const std::vector<Device>& right)
{
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](const Device& a, const Device& b) { return a.IsEqual(b); });
}
} // namespace

// Returns *this so calls can be chained. The connection state is never touched, so a live
// connection's state survives an update.
CPXCHost& CPXCHost::Assign(const CPXCHost& other)
{
    // The handle lives in the base class, so it is copied through its accessors rather than as a
    // member.
    SetHostHandle(other.GetHostHandle());
    m_domainName = other.m_domainName;
    m_hostCPID = other.m_hostCPID;
    m_ipAddress = other.m_ipAddress;
    m_timeZone = other.m_timeZone;
    m_benchmarksDate = other.m_benchmarksDate;
    m_osName = other.m_osName;
    m_osVersion = other.m_osVersion;
    m_processorCount = other.m_processorCount;
    m_processorVendor = other.m_processorVendor;
    m_processorModel = other.m_processorModel;
    m_processorFeatures = other.m_processorFeatures;
    m_memoryCache = other.m_memoryCache;
    m_floatingPointSpeed = other.m_floatingPointSpeed;
    m_integerSpeed = other.m_integerSpeed;
    m_memoryBandwidth = other.m_memoryBandwidth;
    m_memorySize = other.m_memorySize;
    m_swapSize = other.m_swapSize;
    m_diskTotal = other.m_diskTotal;
    m_diskFree = other.m_diskFree;
    // Both coprocessor lists are replaced whole, not merged, so an empty list in other empties
    // this host's list too.
    m_amdCoprocs = other.m_amdCoprocs;
    m_nvidiaCoprocs = other.m_nvidiaCoprocs;
    // host_info carries neither platforms nor version: keep what get_state and the version exchange set.
    if (!other.m_platformName.GetText().empty())
        m_platformName = other.m_platformName;
    if (!other.m_alternatePlatforms.empty())
        m_alternatePlatforms = other.m_alternatePlatforms;
    // Each version part is checked on its own, and zero counts as unset: a host holding 7.16.6
    // keeps 7.16.6 when other holds 0.0.0.
    if (other.m_clientMajorVersion)
        m_clientMajorVersion = other.m_clientMajorVersion;
    if (other.m_clientMinorVersion)
        m_clientMinorVersion = other.m_clientMinorVersion;
    if (other.m_clientRelease)
        m_clientRelease = other.m_clientRelease;
    return *this;
}

// Text fields use CPXCHashedString equality. The alternate platform lists use vector equality, so
// a different order counts as a difference, just as it does for the coprocessor lists.
bool CPXCHost::IsEqual(const CPXCHost& other) const
{
    // GetValue() rather than operator==, which asserts on an invalid date.
    return m_domainName == other.m_domainName && m_hostCPID == other.m_hostCPID && m_ipAddress == other.m_ipAddress &&
           m_timeZone == other.m_timeZone && m_benchmarksDate.GetValue() == other.m_benchmarksDate.GetValue() &&
           m_osName == other.m_osName && m_osVersion == other.m_osVersion &&
           m_processorCount == other.m_processorCount && m_processorVendor == other.m_processorVendor &&
           m_processorModel == other.m_processorModel && m_processorFeatures == other.m_processorFeatures &&
           m_memoryCache == other.m_memoryCache && m_floatingPointSpeed == other.m_floatingPointSpeed &&
           m_integerSpeed == other.m_integerSpeed && m_memoryBandwidth == other.m_memoryBandwidth &&
           m_memorySize == other.m_memorySize && m_swapSize == other.m_swapSize && m_diskTotal == other.m_diskTotal &&
           m_diskFree == other.m_diskFree && m_platformName == other.m_platformName &&
           DevicesEqual(m_amdCoprocs, other.m_amdCoprocs) && DevicesEqual(m_nvidiaCoprocs, other.m_nvidiaCoprocs) &&
           m_alternatePlatforms == other.m_alternatePlatforms;
}

// The handle is not reset. Every field ends at the value its in-class initializer gives, so a
// cleared host and a new one agree on all fields of this class.
void CPXCHost::Clear()
{
    m_connectionState = 0;
    m_domainName.Clear();
    m_hostCPID.Clear();
    m_ipAddress.Clear();
    m_timeZone = 0;
    // wxDateTime built from wxLongLong takes milliseconds since the epoch, so 0 gives the epoch
    // itself: a valid date, unlike a default wxDateTime.
    m_benchmarksDate = wxDateTime(wxLongLong(0));
    m_osName.Clear();
    m_osVersion.Clear();
    m_clientMajorVersion = 0;
    m_clientMinorVersion = 0;
    m_clientRelease = 0;
    m_processorCount = 0;
    m_processorVendor.Clear();
    m_processorModel.Clear();
    m_processorFeatures.Clear();
    m_memoryCache = 0;
    m_floatingPointSpeed = 0;
    m_integerSpeed = 0;
    m_memoryBandwidth = 0;
    m_memorySize = 0;
    m_swapSize = 0;
    m_diskTotal = 0;
    m_diskFree = 0;
    m_platformName.Clear();
    m_amdCoprocs.clear();
    m_nvidiaCoprocs.clear();
    m_alternatePlatforms.clear();
}

// The parts are stored without any check. A zero part reads as unset when this host is later the
// source of an Assign.
void CPXCHost::SetClientVersion(uint32_t major, uint32_t minor, uint32_t release)
{
    m_clientMajorVersion = major;
    m_clientMinorVersion = minor;
    m_clientRelease = release;
}

// The name is taken by value and moved, so a caller passing a temporary avoids a copy. The
// alternates are always copied, and an empty vector clears the old list.
void CPXCHost::SetPlatforms(CPXCHashedString name, const std::vector<wxString>& alternates)
{
    m_platformName = std::move(name);
    m_alternatePlatforms = alternates;
}

// Builds the hashed name from plain text through Set. Like the other overload, it replaces name
// and alternates together.
void CPXCHost::SetPlatforms(const wxString& name, const std::vector<wxString>& alternates)
{
    m_platformName.Set(name);
    m_alternatePlatforms = alternates;
}
