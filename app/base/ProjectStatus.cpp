/*
 * Builds the texts shown for a project from its CPXCProject record: credit, resource share and the
 * scheduler request. FormatProjectStatus joins the suspension, no-new-tasks and scheduler parts
 * with "; ", and FormatSchedulerRequest adds the text from FormatSchedulerReason.
 * TotalResourceShare reads the library's client state to give the total that FormatResourceShare
 * divides by.
 */
#include "app/base/ProjectStatus.h"

#include <vector>

#include <wx/intl.h>
#include <wx/numformatter.h>

#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"

wxString FormatCredit(double credit)
{
    return wxNumberFormatter::ToString(credit, 2, wxNumberFormatter::Style_WithThousandsSep);
}

wxString FormatResourceShare(uint32_t share, uint64_t totalShare)
{
    // A zero total would divide by zero, so only the share is shown. Example: 100 of 300 gives
    // "100 (33.33%)".
    if (totalShare == 0)
        return wxString::Format("%u", share);
    return wxString::Format("%u (%.2f%%)", share, 100.0 * share / double(totalShare));
}

wxString FormatSchedulerReason(int32_t reason)
{
    // Any code outside 1 to 7 gives an empty text, which FormatSchedulerRequest treats as no
    // reason.
    switch (reason)
    {
    case 1:
        return _("requested by user");
    case 2:
        return _("to report completed tasks");
    case 3:
        return _("to fetch work");
    case 4:
        return _("to send trickle-up message");
    case 5:
        return _("requested by account manager");
    case 6:
        return _("project initialization");
    case 7:
        return _("requested by project");
    default:
        return wxString();
    }
}

wxString FormatSchedulerRequest(const CPXCProject& project, const wxDateTime& now)
{
    if (project.IsSchedulerRPCInProgress())
        return _("Scheduler request in progress");
    const wxString reason = FormatSchedulerReason(project.GetSchedulerRPCPending());
    const wxDateTime& until = project.GetMinimumRPCTime();
    // An unset or past back-off time means no back-off; a pending request is then shown only when
    // its reason is known.
    if (!until.IsValid() || until <= now)
        return reason.empty() ? wxString() : wxString::Format(_("Scheduler request pending (%s)"), reason);
    const wxString when = until.Format("%x %X");
    // Example: until 14:30:00 with now 12:15:30 leaves "02:14:30".
    const wxString left = (until - now).Format("%H:%M:%S");
    if (reason.empty())
        return wxString::Format(_("Scheduler requests backed off until %s (%s left)"), when, left);
    return wxString::Format(_("Scheduler request pending (%s), backed off until %s (%s left)"), reason, when, left);
}

wxString FormatProjectStatus(const CPXCProject& project, const wxDateTime& now)
{
    wxString text;
    auto add = [&text](const wxString& part)
    {
        if (part.empty())
            return;
        // The separator goes only between parts, never before the first.
        text += text.empty() ? part : "; " + part;
    };
    if (project.IsSuspendedViaGUI())
        add(_("Suspended by user"));
    if (project.IsDontRequestMoreWork())
        add(_("No new tasks"));
    add(FormatSchedulerRequest(project, now));
    return text.empty() ? _("Active") : text;
}

uint64_t TotalResourceShare(PXCHOST host)
{
    CClientState& state = *CPXCClient::GetClientState();
    std::vector<PXCPROJECT> projects;
    state.EnumerateProjects(projects, host);
    uint64_t total = 0;
    for (PXCPROJECT project : projects)
    {
        CPXCProject record;
        // A project whose record cannot be read adds nothing to the total.
        if (state.GetProject(project, &record) == PXCERR_SUCCESS)
            total += record.GetResourceShare();
    }
    return total;
}
