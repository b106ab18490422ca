/*
 * Turns host, task and notice events into grouped desktop alerts. Each event goes through Gather,
 * which keeps at most one burst per kind and host in m_bursts, counting events and stamping the
 * times of the first and the latest. Drop cancels a pending burst, as when a lost host returns.
 * Per-host state in m_hosts remembers failed tasks and notice keys already seen, and whether the
 * first full list has arrived. The caller polls TakeDue, which removes ended bursts and merges
 * them into alerts, and can time that poll with NextDue.
 */
#include "app/base/AlertPolicy.h"

#include <algorithm>
#include <utility>

int64_t CAlertPolicy::CBurst::Due() const
{
    // A burst ends 5000 ms after its latest event but never later than 30000 ms after its first:
    // first 0 and last 27000 give min(32000, 30000) = 30000.
    return std::min(last + kQuietMs, first + kLongestBurstMs);
}

CAlertPolicy::CAlertPolicy(Clock clock) : m_clock(std::move(clock)) {}

void CAlertPolicy::Enable(EAlertKind kind, bool enable)
{
    if (enable)
    {
        m_disabled.erase(kind);
        return;
    }
    m_disabled.insert(kind);
    // Switching a kind off also discards its pending bursts, so none of them is given out later.
    m_bursts.erase(std::remove_if(m_bursts.begin(), m_bursts.end(), [&](const CBurst& b) { return b.kind == kind; }),
                   m_bursts.end());
}

bool CAlertPolicy::IsEnabled(EAlertKind kind) const
{
    return m_disabled.count(kind) == 0;
}

void CAlertPolicy::HostConnected(PXCHOST host, const wxString& name)
{
    CHostState& state = m_hosts[host];
    state.name = name;
    state.left = false;
    // A host that was not lost only has its name updated and its `left` flag cleared, so it is
    // watched again.
    if (state.lostAt < 0)
        return;
    // Back before its loss was told: a blip, of which nothing is said.
    const bool blip = m_clock() - state.lostAt < kQuietMs;
    state.lostAt = -1;
    // Cancels the loss if it is still pending. Lost at 0 and back at 8000, the loss was due at
    // 5000, so the return is told as HostBack.
    Drop(EAlertKind::HostLost, host);
    if (!blip)
        Gather(EAlertKind::HostBack, host, wxEmptyString);
}

void CAlertPolicy::HostLost(PXCHOST host, const wxString& name)
{
    CHostState& state = m_hosts[host];
    state.name = name;
    // A host the user let go, or one already lost, starts no second loss.
    if (state.left || state.lostAt >= 0)
        return;
    state.lostAt = m_clock();
    // A pending return is cancelled, so a quick flap tells only its latest state.
    Drop(EAlertKind::HostBack, host);
    Gather(EAlertKind::HostLost, host, wxEmptyString);
}

void CAlertPolicy::HostLeft(PXCHOST host)
{
    CHostState& state = m_hosts[host];
    state.left = true;
    state.lostAt = -1;
    // All pending bursts of the host go, whatever their kind.
    m_bursts.erase(std::remove_if(m_bursts.begin(), m_bursts.end(), [&](const CBurst& b) { return b.host == host; }),
                   m_bursts.end());
}

void CAlertPolicy::TaskSeen(PXCHOST host, const wxString& hostName, const wxString& task, bool failed)
{
    CHostState& state = m_hosts[host];
    state.name = hostName;
    // A task counts once, since insert fails for a name already recorded. Before TasksFilled,
    // failures are only recorded, so those in the first full list are never told.
    if (!failed || !state.failedTasks.insert(task).second)
        return;
    if (state.tasksFilled && !state.left)
        Gather(EAlertKind::FailedTasks, host, wxEmptyString);
}

void CAlertPolicy::TasksFilled(PXCHOST host)
{
    m_hosts[host].tasksFilled = true;
}

void CAlertPolicy::NoticeSeen(PXCHOST host, const wxString& hostName, const wxString& key, const wxString& title)
{
    CHostState& state = m_hosts[host];
    state.name = hostName;
    // As with tasks, a key counts once, and notices present before NoticesFilled are only
    // recorded.
    if (!state.notices.insert(key).second)
        return;
    if (state.noticesFilled && !state.left)
        Gather(EAlertKind::NewNotices, host, title);
}

void CAlertPolicy::NoticesFilled(PXCHOST host)
{
    m_hosts[host].noticesFilled = true;
}

void CAlertPolicy::Gather(EAlertKind kind, PXCHOST host, const wxString& title)
{
    if (!IsEnabled(kind))
        return;
    const int64_t now = m_clock();
    // A new event of the same kind on the same host extends the open burst rather than starting
    // another.
    auto burst = std::find_if(m_bursts.begin(), m_bursts.end(),
                              [&](const CBurst& b) { return b.kind == kind && b.host == host; });
    if (burst == m_bursts.end())
        burst = m_bursts.insert(m_bursts.end(), CBurst{kind, host, 0, wxEmptyString, now, now});
    ++burst->count;
    burst->last = now;
    // An empty title keeps the previous one, so the burst carries the newest non-empty title.
    if (!title.empty())
        burst->title = title;
}

void CAlertPolicy::Drop(EAlertKind kind, PXCHOST host)
{
    m_bursts.erase(std::remove_if(m_bursts.begin(), m_bursts.end(),
                                  [&](const CBurst& b) { return b.kind == kind && b.host == host; }),
                   m_bursts.end());
}

std::vector<CAlert> CAlertPolicy::TakeDue()
{
    const int64_t now = m_clock();
    std::vector<CAlert> alerts;
    // stable_partition keeps the pending bursts at the front in their start order and moves the
    // ended ones (Due <= now) behind them, also in order.
    auto ended =
        std::stable_partition(m_bursts.begin(), m_bursts.end(), [&](const CBurst& b) { return b.Due() > now; });
    for (auto burst = ended; burst != m_bursts.end(); ++burst)
    {
        // Bursts of one kind that end together are told together, but each host's notices open its own inbox.
        auto alert = std::find_if(alerts.begin(), alerts.end(),
                                  [&](const CAlert& a)
                                  { return a.kind == burst->kind && burst->kind != EAlertKind::NewNotices; });
        if (alert == alerts.end())
        {
            alerts.emplace_back();
            alert = alerts.end() - 1;
            alert->kind = burst->kind;
        }
        alert->hosts.push_back(burst->host);
        alert->hostNames.push_back(m_hosts[burst->host].name);
        alert->count += burst->count;
        // A merged alert takes the title of the last burst merged into it.
        alert->title = burst->title;
    }
    m_bursts.erase(ended, m_bursts.end());
    return alerts;
}

int64_t CAlertPolicy::NextDue() const
{
    int64_t next = -1;
    for (const CBurst& burst : m_bursts)
        next = next < 0 ? burst.Due() : std::min(next, burst.Due());
    return next;
}
