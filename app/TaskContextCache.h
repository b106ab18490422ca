#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include <wx/datetime.h>
#include <wx/string.h>

#include "app/base/FormatContext.h"
#include "library/client/PXCTypes.h"

class CPXCTaskInstance;

// The formatting contexts of many task instances read in one go: each host status, project and application is
// copied out of the library once, not once per task, and the texts that follow from them alone are formatted once.
class CTaskContextCache
{
public:
    explicit CTaskContextCache(const wxDateTime& now) : m_now(now) {}

    // Valid while the cache lives.
    const CFormatContext& For(const CPXCTaskInstance& record);
    // The task's project name and application version, as the task lists show them.
    const wxString& ProjectName(const CPXCTaskInstance& record);
    const wxString& ApplicationVersion(const CPXCTaskInstance& record);

private:
    wxDateTime m_now;
    std::map<std::tuple<PXCHOST, PXCPROJECT, PXCAPP>, CFormatContext> m_contexts;
    std::map<PXCPROJECT, wxString> m_projectNames;
    // By context, version number and plan class.
    std::map<std::tuple<const CFormatContext*, uint32_t, uint32_t>, wxString> m_applicationVersions;
};
