/*
 * Builds a record's formatting context from the library's client state: it copies the related
 * records by their handles and reads the local clock once.
 */
#include "app/base/FormatContext.h"

#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/PXCTransfer.h"

CFormatContext CFormatContext::ForTaskInstance(const CPXCTaskInstance& taskInstance)
{
    CClientState* state = CPXCClient::GetClientState();
    CFormatContext context;
    // Each related record is copied by the handle that the task instance holds.
    state->GetHostStatus(taskInstance.GetHostHandle(), &context.hostStatus);
    state->GetProject(taskInstance.GetProjectHandle(), &context.project);
    state->GetApp(taskInstance.GetAppHandle(), &context.app);
    // Read once, so every text formatted from one context measures against the same moment.
    context.now = wxDateTime::Now();
    return context;
}

// A transfer needs only its host's status; project and app keep their defaults.
CFormatContext CFormatContext::ForTransfer(const CPXCTransfer& transfer)
{
    CFormatContext context;
    CPXCClient::GetClientState()->GetHostStatus(transfer.GetHostHandle(), &context.hostStatus);
    context.now = wxDateTime::Now();
    return context;
}
