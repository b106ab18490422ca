/*
 * Builds the requests of the mode-setting RPCs: ExecuteWith stores the mode and duration, then
 * runs the base Execute, whose call to the BuildRequest override writes them into the request.
 */
#include "library/rpc/RPCSetModeOperation.h"

namespace
{
const wxChar* ModeElement(int32_t mode)
{
    switch (mode)
    {
    case PXCRUNMODE_ALWAYS:
        return wxS("<always/>");
    case PXCRUNMODE_NEVER:
        return wxS("<never/>");
    case PXCRUNMODE_AUTO:
        return wxS("<auto/>");
    case PXCRUNMODE_RESTORE:
        return wxS("<restore/>");
    }
    // A mode other than the four listed is sent as an unknown element.
    return wxS("<unknown/>");
}
} // namespace

PXCERRCODE CRPCSetModeOperation::ExecuteWith(CHost* host, int connectionIndex, int32_t mode, int32_t duration)
{
    m_mode = mode;
    m_duration = duration;
    return Execute(host, connectionIndex);
}

wxString CRPCSetModeOperation::BuildRequest() const
{
    // Example: set_run_mode with PXCRUNMODE_NEVER and 3600 gives <set_run_mode>, <never/>,
    // <duration>3600.0</duration> and </set_run_mode> between header and footer.
    return wxString::Format(wxS("%s\n  <%s>\n    %s\n    <duration>%d.0</duration>\n  </%s>\n%s\n"), GetRequestHeader(),
                            GetName(), ModeElement(m_mode), m_duration, GetName(), GetRequestFooter());
}
