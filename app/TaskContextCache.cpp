#include "app/TaskContextCache.h"

#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTaskInstance.h"

const CFormatContext& CTaskContextCache::For(const CPXCTaskInstance& record)
{
    CClientState* state = CPXCClient::GetClientState();
    m_context.now = m_now;
    if (record.GetHostHandle() != m_host)
    {
        m_host = record.GetHostHandle();
        m_context.hostStatus = CPXCHostStatus();
        state->GetHostStatus(m_host, &m_context.hostStatus);
    }
    auto project = m_projects.find(record.GetProjectHandle());
    if (project == m_projects.end())
    {
        project = m_projects.emplace(record.GetProjectHandle(), CPXCProject()).first;
        state->GetProject(record.GetProjectHandle(), &project->second);
    }
    m_context.project = project->second;
    auto app = m_apps.find(record.GetAppHandle());
    if (app == m_apps.end())
    {
        app = m_apps.emplace(record.GetAppHandle(), CPXCApp()).first;
        state->GetApp(record.GetAppHandle(), &app->second);
    }
    m_context.app = app->second;
    return m_context;
}
