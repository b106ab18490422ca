/*
 * Builds and memoizes the formatting context of each host, project and application triple seen
 * during one read, filling it from the client state on first use. It also memoizes the project
 * name per project and the application version text per context, version number and plan class.
 */
#include "app/TaskContextCache.h"

#include "app/base/DisplayFormat.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTaskInstance.h"

const CFormatContext& CTaskContextCache::For(const CPXCTaskInstance& record)
{
    const auto key = std::make_tuple(record.GetHostHandle(), record.GetProjectHandle(), record.GetAppHandle());
    auto found = m_contexts.find(key);
    if (found != m_contexts.end())
        return found->second;
    // The entry is created before it is filled, so a lookup that fails leaves its default value in
    // the context. References stay valid because std::map nodes never move.
    CClientState* state = CPXCClient::GetClientState();
    CFormatContext& context = m_contexts[key];
    state->GetHostStatus(record.GetHostHandle(), &context.hostStatus);
    state->GetProject(record.GetProjectHandle(), &context.project);
    state->GetApp(record.GetAppHandle(), &context.app);
    context.now = m_now;
    return context;
}

const wxString& CTaskContextCache::ProjectName(const CPXCTaskInstance& record)
{
    const auto found = m_projectNames.find(record.GetProjectHandle());
    if (found != m_projectNames.end())
        return found->second;
    return m_projectNames[record.GetProjectHandle()] = DecodeClientText(For(record).project.GetProjectName());
}

const wxString& CTaskContextCache::ApplicationVersion(const CPXCTaskInstance& record)
{
    const CFormatContext& context = For(record);
    // Keying by the context's address is sound because map entries keep their address while the
    // cache lives.
    const auto key = std::make_tuple(&context, record.GetVersionNumber(), record.GetPlanClassHash());
    const auto found = m_applicationVersions.find(key);
    if (found != m_applicationVersions.end())
        return found->second;
    return m_applicationVersions[key] = FormatApplicationVersion(record, context);
}
