/*
 * Holds one application record: its project URL, name and display name as hashed strings, and a
 * flag. Callers set the fields from a reply and compare the records with IsEqual or IsDifferent.
 * Clear resets everything but the event handles inherited from the base.
 */
#pragma once

#include <utility>

#include "library/client/EventData.h"
#include "library/client/PXCHashedString.h"

// An application of a project, from get_state.
class CPXCApp : public CPXCAppEventData
{
public:
    // The three texts are compared by their hashes alone, plus the flag.
    virtual bool IsEqual(const CPXCApp& other) const;
    virtual bool IsDifferent(const CPXCApp& other) const { return !IsEqual(other); }
    // Everything back to its initial value but the handles.
    void Clear();

    // Reading the text converts a view into the reply into owned text the first time.
    const wxString& GetProjectURL() const { return m_projectURL.GetText(); }
    uint32_t GetProjectURLHash() const { return m_projectURL.GetHash(); }
    // Moving in a string keeps its view into the reply, so a record filled this way must be
    // copied, not moved, into anything that outlives that reply.
    void SetProjectURL(CPXCHashedString url) { m_projectURL = std::move(url); }
    const wxString& GetName() const { return m_name.GetText(); }
    uint32_t GetNameHash() const { return m_name.GetHash(); }
    void SetName(CPXCHashedString name) { m_name = std::move(name); }
    const wxString& GetUserFriendlyName() const { return m_userFriendlyName.GetText(); }
    uint32_t GetUserFriendlyNameHash() const { return m_userFriendlyName.GetHash(); }
    void SetUserFriendlyName(CPXCHashedString name) { m_userFriendlyName = std::move(name); }
    bool IsNonCPUIntensive() const { return m_nonCPUIntensive; }
    void SetNonCPUIntensive(bool flag) { m_nonCPUIntensive = flag; }

private:
    // The hash of the project's URL feeds the record's lookup key along with the others.
    CPXCHashedString m_projectURL;       // master_url of the project element before it
    CPXCHashedString m_name;             // name
    CPXCHashedString m_userFriendlyName; // user_friendly_name
    bool m_nonCPUIntensive = false;      // non_cpu_intensive
};
