/*
 * Posts a command to the client library. Only when the library refuses it at once does it build
 * the done event a finished command would carry, with the refusal code and an empty answer, so
 * DescribeCommandFailure can word it and ReportFailure can show it from the clicked window.
 */
#include "app/base/ControlRequest.h"

#include "app/base/FailureReport.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/events/EventTypes.h"
#include "library/events/PXCCommandEvent.h"

void SendControlRequest(wxWindow* from, const CPXCCommand& command, const wxString& what)
{
    const PXCERRCODE result = CPXCClient::GetClientState()->PostCommand(command, what);
    if (result == PXCERR_SUCCESS)
        return;
    CPXCCommandEvent refused(wxEVT_PXC_COMMAND_DONE, command, what);
    refused.SetAnswer(result, wxString(), CProjectAttachResult());
    ReportFailure(from, DescribeCommandFailure(refused));
}
