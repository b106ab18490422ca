#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <wx/string.h>

#include "library/client/PXCTypes.h"

// What the desktop is told about.
enum class EAlertKind
{
    FailedTasks,
    HostLost,
    HostBack,
    NewNotices,
};

// One desktop notification: a burst of one kind on one host, or on several when their bursts ended together.
struct CAlert
{
    EAlertKind kind = EAlertKind::FailedTasks;
    std::vector<PXCHOST> hosts;
    std::vector<wxString> hostNames; // in the order of `hosts`
    int count = 0;                   // failed tasks or new notices; hosts for the connection kinds
    wxString title;                  // the newest notice's title
};

// Decides what becomes a desktop notification. Fed with what the library reports and read against a clock, it
// gathers what arrives in a short while on a host into one burst, and gives a burst out once it has been
// quiet for a while (or has gone on too long). What a host holds when it first fills is known, not news;
// a host the user let go is not watched; a kind switched off is not gathered.
class CAlertPolicy
{
public:
    using Clock = std::function<int64_t()>; // milliseconds, never going back

    static constexpr int64_t kQuietMs = 5000;
    static constexpr int64_t kLongestBurstMs = 30000;

    explicit CAlertPolicy(Clock clock);

    void Enable(EAlertKind kind, bool enable);
    bool IsEnabled(EAlertKind kind) const;

    void HostConnected(PXCHOST host, const wxString& name);
    // The connection of a connected host dropped.
    void HostLost(PXCHOST host, const wxString& name);
    // The user forgot the host: nothing of it is told until it is connected again.
    void HostLeft(PXCHOST host);
    void TaskSeen(PXCHOST host, const wxString& hostName, const wxString& task, bool failed);
    // The host's tasks were listed in full: failures from now on are news.
    void TasksFilled(PXCHOST host);
    void NoticeSeen(PXCHOST host, const wxString& hostName, const wxString& key, const wxString& title);
    void NoticesFilled(PXCHOST host);

    // The notifications whose bursts have ended, each once.
    std::vector<CAlert> TakeDue();
    // When TakeDue next gives something on the clock, or -1 when nothing is gathering.
    int64_t NextDue() const;

private:
    struct CHostState
    {
        wxString name;
        bool left = false;
        bool tasksFilled = false;
        bool noticesFilled = false;
        int64_t lostAt = -1; // while the host is lost
        std::set<wxString> failedTasks;
        std::set<wxString> notices;
    };
    struct CBurst
    {
        EAlertKind kind;
        PXCHOST host;
        int count = 0;
        wxString title;
        int64_t first = 0;
        int64_t last = 0;
        int64_t Due() const;
    };

    void Gather(EAlertKind kind, PXCHOST host, const wxString& title);
    void Drop(EAlertKind kind, PXCHOST host);

    Clock m_clock;
    std::set<EAlertKind> m_disabled;
    std::map<PXCHOST, CHostState> m_hosts;
    std::vector<CBurst> m_bursts; // in the order they began
};
