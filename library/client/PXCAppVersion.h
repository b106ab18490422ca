#pragma once

#include <cstdint>
#include <utility>

#include "library/client/EventData.h"
#include "library/client/PXCHashedString.h"

// A version of an application for one platform and plan class, from get_state.
class CPXCAppVersion : public CPXCAppVersionEventData
{
public:
    virtual bool IsEqual(const CPXCAppVersion& other) const;
    virtual bool IsDifferent(const CPXCAppVersion& other) const { return !IsEqual(other); }
    // Everything back to its initial value but the handles.
    void Clear();

    const wxString& GetProjectURL() const { return m_projectURL.GetText(); }
    uint32_t GetProjectURLHash() const { return m_projectURL.GetHash(); }
    void SetProjectURL(CPXCHashedString url) { m_projectURL = std::move(url); }
    const wxString& GetAppName() const { return m_appName.GetText(); }
    uint32_t GetAppNameHash() const { return m_appName.GetHash(); }
    void SetAppName(CPXCHashedString name) { m_appName = std::move(name); }
    const wxString& GetPlanClass() const { return m_planClass.GetText(); }
    uint32_t GetPlanClassHash() const { return m_planClass.GetHash(); }
    void SetPlanClass(CPXCHashedString planClass) { m_planClass = std::move(planClass); }
    uint32_t GetVersionNumber() const { return m_versionNumber; }
    void SetVersionNumber(uint32_t number) { m_versionNumber = number; }

private:
    CPXCHashedString m_projectURL; // master_url of the project element before it
    CPXCHashedString m_appName;    // app_name
    CPXCHashedString m_planClass;  // plan_class
    uint32_t m_versionNumber = 0;  // version_num
};
