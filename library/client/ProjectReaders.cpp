/*
 * Reads project, project list entry and daily statistics records from a reply. Each reader walks
 * the elements up to the record's end tag and dispatches on each element's name hash into setters;
 * elements with other names are skipped. Walk returns the hash of the end tag it stopped on, and
 * each reader compares that hash with its own tag to tell whether the record was complete. The
 * nested gui_url and platforms containers get an inner walk. Stopping on its own end tag becomes 0
 * so the outer walk goes on, and any other non-zero end tag is handed up to the outer walk.
 */
#include "library/client/ProjectReaders.h"

#include <cstdint>

#include "library/client/PXCProject.h"
#include "library/client/PXCProjectLink.h"
#include "library/client/PXCProjectListItem.h"
#include "library/client/PXCProjectStatistic.h"
#include "library/client/RecordWalk.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"
#include "library/xml/XMLValue.h"

namespace
{
// Computed at compile time with the same XmlHash the switch cases use, so comparisons with
// GetNameHash match case by case.
constexpr uint32_t TAG_PROJECT = XmlHash("project");
constexpr uint32_t TAG_GUI_URL = XmlHash("gui_url");
constexpr uint32_t TAG_PLATFORMS = XmlHash("platforms");
constexpr uint32_t TAG_NAME = XmlHash("name");
constexpr uint32_t TAG_DAILY_STATISTICS = XmlHash("daily_statistics");

int32_t SchedulerRPCReason(const CPXCXMLElementEx& e)
{
    // The element's text read as an unsigned number; only the checks below limit its range.
    const uint32_t reason = XmlToULong(&e);
    // Keeps 1 to 7 and maps anything else to 0; for example, 3 stays 3, while 0 and 9 both give 0.
    return reason >= 1 && reason <= 7 ? static_cast<int32_t>(reason) : 0;
}

void ReadProjectField(const CPXCXMLElementEx& e, CPXCProject& record)
{
    // clang-format off
    switch (e.GetNameHash())
    {
    // A name with no case here falls through the switch and leaves the record unchanged.
    case XmlHash("master_url"): record.SetMasterURL(Hashed(e)); break;
    case XmlHash("project_name"): record.SetProjectName(Hashed(e)); break;
    case XmlHash("user_name"): record.SetUserName(Hashed(e)); break;
    case XmlHash("team_name"): record.SetTeamName(Hashed(e)); break;
    case XmlHash("hostid"): record.SetHostID(XmlToULong(&e)); break;
    case XmlHash("resource_share"): record.SetResourceShare(XmlToULong(&e)); break;
    case XmlHash("duration_correction_factor"): record.SetDurationCorrectionFactor(XmlToDouble(&e)); break;
    case XmlHash("cross_project_id"): record.SetCrossProjectID(Hashed(e)); break;
    case XmlHash("cpid_time"): record.SetCPIDTime(XmlToDateTime(&e)); break;
    case XmlHash("user_total_credit"): record.SetUserTotalCredit(XmlToDouble(&e)); break;
    case XmlHash("user_expavg_credit"): record.SetUserAverageCredit(XmlToDouble(&e)); break;
    case XmlHash("host_total_credit"): record.SetHostTotalCredit(XmlToDouble(&e)); break;
    case XmlHash("host_expavg_credit"): record.SetHostAverageCredit(XmlToDouble(&e)); break;
    case XmlHash("master_url_fetch_pending"): record.SetMasterURLFetchPending(XmlToFlag(&e)); break;
    case XmlHash("master_fetch_failures"): record.SetMasterFetchFailures(XmlToULong(&e)); break;
    case XmlHash("min_rpc_time"): record.SetMinimumRPCTime(XmlToDateTime(&e)); break;
    case XmlHash("next_rpc_time"): record.SetNextRPCTime(XmlToDateTime(&e)); break;
    case XmlHash("last_rpc_time"): record.SetLastRPCTime(XmlToDateTime(&e)); break;
    // Routed through SchedulerRPCReason, so an out-of-range reason is stored as 0 and not as the
    // raw number.
    case XmlHash("sched_rpc_pending"): record.SetSchedulerRPCPending(SchedulerRPCReason(e)); break;
    case XmlHash("nrpc_failures"): record.SetRPCFailures(XmlToULong(&e)); break;
    case XmlHash("trickle_up_pending"): record.SetTrickleUpPending(XmlToFlag(&e)); break;
    case XmlHash("non_cpu_intensive"): record.SetNonCPUIntensive(XmlToFlag(&e)); break;
    case XmlHash("attached_via_acct_mgr"): record.SetAttachedViaAccountManager(XmlToFlag(&e)); break;
    case XmlHash("anonymous_platform"): record.SetAnonymousPlatform(XmlToFlag(&e)); break;
    case XmlHash("scheduler_rpc_in_progress"): record.SetSchedulerRPCInProgress(XmlToFlag(&e)); break;
    case XmlHash("dont_request_more_work"): record.SetDontRequestMoreWork(XmlToFlag(&e)); break;
    case XmlHash("suspended_via_gui"): record.SetSuspendedViaGUI(XmlToFlag(&e)); break;
    }
    // clang-format on
}

// gui_url: a fresh link, appended even when the element has no children.
uint32_t ReadLink(CPXCXMLDocumentEx& document, const CEndTags& outer, const CPXCXMLElementEx& element,
                  CPXCProject& record)
{
    // A fresh link for each gui_url, so fields from a previous link do not carry over.
    CPXCProjectLink link;
    uint32_t end = 0;
    // An element with no children is not walked into, because its end tag is not reported and a
    // walk would consume the project's later fields.
    if (HasChildren(element))
    {
        // The end tags from outer plus gui_url, so the walk also stops if the project's end tag
        // arrives first.
        end = Walk(document, outer.Inside(TAG_GUI_URL),
                   [&](const CPXCXMLElementEx& e)
                   {
                       // clang-format off
                       switch (e.GetNameHash())
                       {
                       case XmlHash("name"): link.SetName(Hashed(e)); break;
                       case XmlHash("description"): link.SetDescription(Hashed(e)); break;
                       case XmlHash("url"): link.SetURL(Hashed(e)); break;
                       }
                       // clang-format on
                       return 0u;
                   });
    }
    // Appended whether or not any child was read, so a gui_url with no children adds a link with
    // its initial values.
    record.AddLink(link);
    // Ending on gui_url's own end tag is a normal finish and becomes 0. Any other end tag, such as
    // project's, is passed up so the outer walk stops on it.
    return end == TAG_GUI_URL ? 0 : end;
}

void ReadListItemField(const CPXCXMLElementEx& e, CPXCProjectListItem& record)
{
    // clang-format off
    switch (e.GetNameHash())
    {
    case XmlHash("url"): record.SetURL(Hashed(e)); break;
    case XmlHash("name"): record.SetName(Hashed(e)); break;
    case XmlHash("description"): record.SetDescription(Hashed(e)); break;
    case XmlHash("general_area"): record.SetGeneralArea(Hashed(e)); break;
    case XmlHash("specific_area"): record.SetSpecificArea(Hashed(e)); break;
    case XmlHash("home"): record.SetHome(Hashed(e)); break;
    case XmlHash("image"): record.SetImage(Hashed(e)); break;
    }
    // clang-format on
}

// platforms. As with gui_urls, an empty container leaves this walk among the entry's own elements.
uint32_t ReadPlatforms(CPXCXMLDocumentEx& document, const CEndTags& itemEnds, CPXCProjectListItem& record)
{
    const uint32_t end = Walk(document, itemEnds.Inside(TAG_PLATFORMS),
                              [&](const CPXCXMLElementEx& e)
                              {
                                  // Inside platforms a name element is a platform and not the
                                  // entry's name.
                                  if (e.GetNameHash() == TAG_NAME)
                                      record.AddPlatform(XmlToString(&e));
                                  else
                                      ReadListItemField(e, record);
                                  return 0u;
                              });
    // As in ReadLink: its own end tag gives 0, and an outer end tag is passed up.
    return end == TAG_PLATFORMS ? 0 : end;
}
} // namespace

// The containers gui_urls, rsc_backoff_time and rsc_backoff_interval are not walked into: an empty one is reported
// without its end tag, and a walk into it would take the project's later fields. Their children pass through here
// instead: each gui_url is a link, and the backoffs' name and value are no fields of the project.
bool ReadProject(CPXCXMLDocumentEx& document, CPXCProject& record)
{
    // Cleared first, so fields missing from this reply keep their initial values and not those of
    // an earlier read.
    record.Clear();
    const CEndTags ends(TAG_PROJECT);
    return Walk(document, ends,
                [&](const CPXCXMLElementEx& e)
                {
                    // gui_url is handled before ReadProjectField, which has no case for it; the
                    // link reader's return value becomes this walk's answer.
                    if (e.GetNameHash() == TAG_GUI_URL)
                        return ReadLink(document, ends, e, record);
                    ReadProjectField(e, record);
                    return 0u;
                }) == TAG_PROJECT;
}

bool ReadProjectListItem(CPXCXMLDocumentEx& document, CPXCProjectListItem& record)
{
    // Cleared first, so platforms and fields from an earlier entry are not kept.
    record.Clear();
    const CEndTags ends(TAG_PROJECT);
    return Walk(document, ends,
                [&](const CPXCXMLElementEx& e)
                {
                    if (e.GetNameHash() == TAG_PLATFORMS)
                        return HasChildren(e) ? ReadPlatforms(document, ends, record) : 0u;
                    ReadListItemField(e, record);
                    return 0u;
                }) == TAG_PROJECT;
}

bool ReadProjectStatistic(CPXCXMLDocumentEx& document, CPXCProjectStatistic& record)
{
    // Cleared first, so statistics missing from this reply are not carried over from an earlier
    // read.
    record.Clear();
    return Walk(document, CEndTags(TAG_DAILY_STATISTICS),
                [&](const CPXCXMLElementEx& e)
                {
                    // clang-format off
             switch (e.GetNameHash())
             {
             case XmlHash("host_expavg_credit"): record.SetHostAverageCredit(XmlToDouble(&e)); break;
             case XmlHash("host_total_credit"): record.SetHostTotalCredit(XmlToDouble(&e)); break;
             case XmlHash("user_expavg_credit"): record.SetUserAverageCredit(XmlToDouble(&e)); break;
             case XmlHash("user_total_credit"): record.SetUserTotalCredit(XmlToDouble(&e)); break;
             // The day is read as a 64-bit number, unlike the 32-bit reads elsewhere in this
             // document.
             case XmlHash("day"): record.SetDay(XmlToULongLong(&e)); break;
             }
                    // clang-format on
                    return 0u;
                }) == TAG_DAILY_STATISTICS;
}
