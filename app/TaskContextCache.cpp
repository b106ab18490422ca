#include "app/TaskContextCache.h"

#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTaskInstance.h"

const CFormatContext& CTaskContextCache::For(const CPXCTaskInstance& record)
{
    const auto key = std::make_tuple(record.GetHostHandle(), record.GetProjectHandle(), record.GetAppHandle());
    auto found = m_contexts.find(key);
    if (found != m_contexts.end())
        return found->second;
    CClientState* state = CPXCClient::GetClientState();
    CFormatContext& context = m_contexts[key];
    state->GetHostStatus(record.GetHostHandle(), &context.hostStatus);
    state->GetProject(record.GetProjectHandle(), &context.project);
    state->GetApp(record.GetAppHandle(), &context.app);
    context.now = m_now;
    return context;
}
