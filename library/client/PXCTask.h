#pragma once

#include <cstdint>
#include <utility>

#include "library/client/EventData.h"
#include "library/client/PXCHashedString.h"

// A workunit, from get_state. The resource figures arrive with a fractional part and keep their integer part.
class CPXCTask : public CPXCTaskEventData
{
public:
    virtual bool IsEqual(const CPXCTask& other) const;
    virtual bool IsDifferent(const CPXCTask& other) const { return !IsEqual(other); }
    // Everything back to its initial value but the handles.
    void Clear();

    const wxString& GetProjectURL() const { return m_projectURL.GetText(); }
    uint32_t GetProjectURLHash() const { return m_projectURL.GetHash(); }
    void SetProjectURL(CPXCHashedString url) { m_projectURL = std::move(url); }
    const wxString& GetAppName() const { return m_appName.GetText(); }
    uint32_t GetAppNameHash() const { return m_appName.GetHash(); }
    void SetAppName(CPXCHashedString name) { m_appName = std::move(name); }
    const wxString& GetName() const { return m_name.GetText(); }
    uint32_t GetNameHash() const { return m_name.GetHash(); }
    void SetName(CPXCHashedString name) { m_name = std::move(name); }
    uint64_t GetDiskBound() const { return m_diskBound; }
    void SetDiskBound(uint64_t bytes) { m_diskBound = bytes; }
    uint64_t GetFLOPsBound() const { return m_flopsBound; }
    void SetFLOPsBound(uint64_t flops) { m_flopsBound = flops; }
    uint64_t GetMemoryBound() const { return m_memoryBound; }
    void SetMemoryBound(uint64_t bytes) { m_memoryBound = bytes; }
    uint64_t GetFLOPsEstimate() const { return m_flopsEstimate; }
    void SetFLOPsEstimate(uint64_t flops) { m_flopsEstimate = flops; }

private:
    CPXCHashedString m_projectURL; // master_url of the project element before it
    CPXCHashedString m_appName;    // app_name
    CPXCHashedString m_name;       // name
    uint64_t m_diskBound = 0;      // rsc_disk_bound
    uint64_t m_flopsBound = 0;     // rsc_fpops_bound
    uint64_t m_memoryBound = 0;    // rsc_memory_bound
    uint64_t m_flopsEstimate = 0;  // rsc_fpops_est
};
