#include "library/client/PXCHost.h"

CPXCHost& CPXCHost::Assign(const CPXCHost& other)
{
    SetHostHandle(other.GetHostHandle());
    m_domainName = other.m_domainName;
    if (other.m_clientMajorVersion)
        m_clientMajorVersion = other.m_clientMajorVersion;
    if (other.m_clientMinorVersion)
        m_clientMinorVersion = other.m_clientMinorVersion;
    if (other.m_clientRelease)
        m_clientRelease = other.m_clientRelease;
    return *this;
}

bool CPXCHost::IsEqual(const CPXCHost& other) const
{
    return m_domainName == other.m_domainName;
}

void CPXCHost::SetClientVersion(uint32_t major, uint32_t minor, uint32_t release)
{
    m_clientMajorVersion = major;
    m_clientMinorVersion = minor;
    m_clientRelease = release;
}
