#pragma once

#include <cstdint>

#include "library/client/EventData.h"
#include "library/client/PXCHashedString.h"

// What the library knows about one core client's computer.
class CPXCHost : public CPXCHostEventData
{
public:
    virtual CPXCHost& Assign(const CPXCHost& other);
    virtual bool IsEqual(const CPXCHost& other) const;
    virtual bool IsDifferent(const CPXCHost& other) const { return !IsEqual(other); }

    int32_t GetConnectionState() const { return m_connectionState; }
    void SetConnectionState(int32_t state) { m_connectionState = state; }
    const wxString& GetDomainName() const { return m_domainName.GetText(); }
    uint32_t GetDomainNameHash() const { return m_domainName.GetHash(); }
    void SetDomainName(const wxString& name) { m_domainName.Set(name); }
    uint32_t GetClientMajorVersion() const { return m_clientMajorVersion; }
    uint32_t GetClientMinorVersion() const { return m_clientMinorVersion; }
    uint32_t GetClientRelease() const { return m_clientRelease; }
    void SetClientVersion(uint32_t major, uint32_t minor, uint32_t release);

private:
    int32_t m_connectionState = 0;    // set by the connect, not read from replies
    CPXCHashedString m_domainName;    // domain_name
    uint32_t m_clientMajorVersion = 0; // exchange_versions major
    uint32_t m_clientMinorVersion = 0; // exchange_versions minor
    uint32_t m_clientRelease = 0;      // exchange_versions release
};
