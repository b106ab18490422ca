/*
 * Declares the record for one attached project: five texts held as CPXCHashedString, credit totals
 * and averages as doubles, counters, and four wxDateTime times. It also holds a row of flags and
 * the project's links in reply order. Every field has a plain getter and setter. Each text adds a
 * hash getter, and its setter takes the value by value and moves it in. Links can only be appended
 * through AddLink and emptied by Clear. IsEqual and Clear in the source file both name every
 * field, so a new field needs an entry in each.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <wx/datetime.h>

#include "library/client/EventData.h"
#include "library/client/PXCHashedString.h"
#include "library/client/PXCProjectLink.h"

// A project the core client is attached to, from project of get_project_status and get_state.
class CPXCProject : public CPXCProjectEventData
{
public:
    virtual bool IsEqual(const CPXCProject& other) const;
    // Dispatches to IsEqual virtually, so a subclass override of IsEqual changes this answer as
    // well.
    virtual bool IsDifferent(const CPXCProject& other) const { return !IsEqual(other); }
    // Everything back to its initial value but the handles.
    void Clear();

    const wxString& GetMasterURL() const { return m_masterURL.GetText(); }
    uint32_t GetMasterURLHash() const { return m_masterURL.GetHash(); }
    void SetMasterURL(CPXCHashedString url) { m_masterURL = std::move(url); }
    const wxString& GetProjectName() const { return m_projectName.GetText(); }
    uint32_t GetProjectNameHash() const { return m_projectName.GetHash(); }
    void SetProjectName(CPXCHashedString name) { m_projectName = std::move(name); }
    const wxString& GetUserName() const { return m_userName.GetText(); }
    uint32_t GetUserNameHash() const { return m_userName.GetHash(); }
    void SetUserName(CPXCHashedString name) { m_userName = std::move(name); }
    const wxString& GetTeamName() const { return m_teamName.GetText(); }
    uint32_t GetTeamNameHash() const { return m_teamName.GetHash(); }
    void SetTeamName(CPXCHashedString name) { m_teamName = std::move(name); }
    uint32_t GetHostID() const { return m_hostID; }
    void SetHostID(uint32_t id) { m_hostID = id; }
    uint32_t GetResourceShare() const { return m_resourceShare; }
    void SetResourceShare(uint32_t share) { m_resourceShare = share; }
    double GetDurationCorrectionFactor() const { return m_durationCorrectionFactor; }
    void SetDurationCorrectionFactor(double factor) { m_durationCorrectionFactor = factor; }
    const wxString& GetCrossProjectID() const { return m_crossProjectID.GetText(); }
    uint32_t GetCrossProjectIDHash() const { return m_crossProjectID.GetHash(); }
    void SetCrossProjectID(CPXCHashedString id) { m_crossProjectID = std::move(id); }
    const wxDateTime& GetCPIDTime() const { return m_cpidTime; }
    // Any wxDateTime is stored, invalid ones included; the same holds for the three RPC time
    // setters.
    void SetCPIDTime(const wxDateTime& time) { m_cpidTime = time; }
    double GetUserTotalCredit() const { return m_userTotalCredit; }
    void SetUserTotalCredit(double credit) { m_userTotalCredit = credit; }
    double GetUserAverageCredit() const { return m_userAverageCredit; }
    void SetUserAverageCredit(double credit) { m_userAverageCredit = credit; }
    double GetHostTotalCredit() const { return m_hostTotalCredit; }
    void SetHostTotalCredit(double credit) { m_hostTotalCredit = credit; }
    double GetHostAverageCredit() const { return m_hostAverageCredit; }
    void SetHostAverageCredit(double credit) { m_hostAverageCredit = credit; }
    bool IsMasterURLFetchPending() const { return m_masterURLFetchPending; }
    void SetMasterURLFetchPending(bool pending) { m_masterURLFetchPending = pending; }
    uint32_t GetMasterFetchFailures() const { return m_masterFetchFailures; }
    void SetMasterFetchFailures(uint32_t failures) { m_masterFetchFailures = failures; }
    // The scheduler backs off until then.
    const wxDateTime& GetMinimumRPCTime() const { return m_minimumRPCTime; }
    void SetMinimumRPCTime(const wxDateTime& time) { m_minimumRPCTime = time; }
    const wxDateTime& GetNextRPCTime() const { return m_nextRPCTime; }
    void SetNextRPCTime(const wxDateTime& time) { m_nextRPCTime = time; }
    const wxDateTime& GetLastRPCTime() const { return m_lastRPCTime; }
    void SetLastRPCTime(const wxDateTime& time) { m_lastRPCTime = time; }
    // Why a scheduler contact is due: 1 to 7, or 0 for none or a reason this library does not know.
    int32_t GetSchedulerRPCPending() const { return m_schedulerRPCPending; }
    // The reason is stored exactly as passed; this setter does no range check of its own.
    void SetSchedulerRPCPending(int32_t reason) { m_schedulerRPCPending = reason; }
    uint32_t GetRPCFailures() const { return m_rpcFailures; }
    void SetRPCFailures(uint32_t failures) { m_rpcFailures = failures; }
    bool IsTrickleUpPending() const { return m_trickleUpPending; }
    void SetTrickleUpPending(bool pending) { m_trickleUpPending = pending; }
    bool IsNonCPUIntensive() const { return m_nonCPUIntensive; }
    void SetNonCPUIntensive(bool nonIntensive) { m_nonCPUIntensive = nonIntensive; }
    bool IsAttachedViaAccountManager() const { return m_attachedViaAccountManager; }
    void SetAttachedViaAccountManager(bool attached) { m_attachedViaAccountManager = attached; }
    bool IsAnonymousPlatform() const { return m_anonymousPlatform; }
    void SetAnonymousPlatform(bool anonymous) { m_anonymousPlatform = anonymous; }
    bool IsSchedulerRPCInProgress() const { return m_schedulerRPCInProgress; }
    void SetSchedulerRPCInProgress(bool inProgress) { m_schedulerRPCInProgress = inProgress; }
    bool IsDontRequestMoreWork() const { return m_dontRequestMoreWork; }
    void SetDontRequestMoreWork(bool dont) { m_dontRequestMoreWork = dont; }
    bool IsSuspendedViaGUI() const { return m_suspendedViaGUI; }
    void SetSuspendedViaGUI(bool suspended) { m_suspendedViaGUI = suspended; }
    // Returns a reference into the member vector. A later AddLink may reallocate it, leaving held
    // references and iterators dangling, so copy the vector if it must outlive further adds.
    const std::vector<CPXCProjectLink>& GetLinks() const { return m_links; }
    // Appends a copy with no duplicate check, so the same link added twice is stored twice. Order
    // is kept and matters: IsEqual compares links pairwise, so adding A then B differs from adding
    // B then A.
    void AddLink(const CPXCProjectLink& link) { m_links.push_back(link); }

private:
    CPXCHashedString m_masterURL;               // master_url
    CPXCHashedString m_projectName;             // project_name
    CPXCHashedString m_userName;                // user_name
    CPXCHashedString m_teamName;                // team_name
    uint32_t m_hostID = 0;                      // hostid
    uint32_t m_resourceShare = 0;               // resource_share, integer part
    double m_durationCorrectionFactor = 0;      // duration_correction_factor
    CPXCHashedString m_crossProjectID;          // cross_project_id
    // wxLongLong(0) is zero milliseconds after the Unix epoch, 1970-01-01 00:00 UTC, a valid date.
    // All four time fields start at that value, and Clear puts them back there.
    wxDateTime m_cpidTime{wxLongLong(0)};       // cpid_time
    double m_userTotalCredit = 0;               // user_total_credit
    double m_userAverageCredit = 0;             // user_expavg_credit
    double m_hostTotalCredit = 0;               // host_total_credit
    double m_hostAverageCredit = 0;             // host_expavg_credit
    bool m_masterURLFetchPending = false;       // master_url_fetch_pending
    uint32_t m_masterFetchFailures = 0;         // master_fetch_failures
    wxDateTime m_minimumRPCTime{wxLongLong(0)}; // min_rpc_time
    wxDateTime m_nextRPCTime{wxLongLong(0)};    // next_rpc_time
    wxDateTime m_lastRPCTime{wxLongLong(0)};    // last_rpc_time
    int32_t m_schedulerRPCPending = 0;          // sched_rpc_pending
    uint32_t m_rpcFailures = 0;                 // nrpc_failures
    bool m_trickleUpPending = false;            // trickle_up_pending
    bool m_nonCPUIntensive = false;             // non_cpu_intensive
    bool m_attachedViaAccountManager = false;   // attached_via_acct_mgr
    bool m_anonymousPlatform = false;           // anonymous_platform
    bool m_schedulerRPCInProgress = false;      // scheduler_rpc_in_progress
    bool m_dontRequestMoreWork = false;         // dont_request_more_work
    bool m_suspendedViaGUI = false;             // suspended_via_gui
    // Starts empty. Two projects with no links match on this field, since std::equal over two
    // empty ranges is true.
    std::vector<CPXCProjectLink> m_links;       // gui_url inside gui_urls, in reply order
};
