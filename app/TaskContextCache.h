#pragma once

#include <map>
#include <tuple>

#include <wx/datetime.h>

#include "app/base/FormatContext.h"
#include "library/client/PXCTypes.h"

class CPXCTaskInstance;

// The formatting contexts of many task instances read in one go: each host status, project and application is
// copied out of the library once, not once per task.
class CTaskContextCache
{
public:
    explicit CTaskContextCache(const wxDateTime& now) : m_now(now) {}

    // Valid while the cache lives.
    const CFormatContext& For(const CPXCTaskInstance& record);

private:
    wxDateTime m_now;
    std::map<std::tuple<PXCHOST, PXCPROJECT, PXCAPP>, CFormatContext> m_contexts;
};
