#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Run modes and suspend reasons as the core client numbers them on the wire.
enum class SimRunMode
{
    Always = 1,
    Auto = 2,
    Never = 3,
    Restore = 4,
};
constexpr int kSuspendReasonUserRequest = 4;

// Result states of the core client (RESULT_FILES_DOWNLOADING and its siblings).
enum class SimResultState
{
    Downloading = 1,
    Downloaded = 2,
    ComputeError = 3,
    Uploading = 4,
    Uploaded = 5,
    Aborted = 6,
};

enum class SimControlResult
{
    Success,
    NoSuchProject,
    NoSuchResult,
    NoSuchTransfer,
};

// Extra load for stress measurements; the defaults give the ordinary simulated computer.
struct SimHostLoad
{
    int cpus = 0;                 // processors, hence tasks running at once; 0: the computer's own count
    int transfers = 0;            // at least this many transfers at start, the extra ones long downloads
    bool churn = false;           // every result's estimate moves on every tick, so every result changes each second
    int messages = 0;             // at least this many event-log messages at start, all kept
    double messagesPerSecond = 0; // extra event-log messages per simulated second
};

// Deterministic and cheap; the same seed gives the same sequence on every platform.
class CSimRandom
{
public:
    explicit CSimRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // In [0, 1).
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double low, double high) { return low + (high - low) * Uniform(); }
    // In [low, high].
    int Range(int low, int high) { return low + int(Next() % uint64_t(high - low + 1)); }

private:
    uint64_t m_state;
};

// The evolving model of one simulated core client: its computer, projects, tasks, transfers, event log
// and notices. Times are seconds since 1970 on the simulated clock. Not thread-safe: the owner locks.
class CSimulatedHost
{
public:
    struct App
    {
        std::string name;
        std::string friendlyName;
        std::string planClass;
        int versionNum = 0;
        double meanRuntime = 0; // seconds of one task
        double cpuShare = 0;    // CPU seconds per elapsed second
        bool gpu = false;
    };

    struct DailyStatistic
    {
        double day = 0;
        double userTotal = 0, userAverage = 0, hostTotal = 0, hostAverage = 0;
    };

    struct Project
    {
        std::string name;
        std::string url;
        std::string userName;
        std::string teamName;
        std::string crossProjectId;
        uint32_t hostId = 0;
        uint32_t userId = 0;
        double resourceShare = 100;
        double cpidTime = 0;
        double userTotal = 0, userAverage = 0, hostTotal = 0, hostAverage = 0;
        double lastRpcTime = 0;
        bool suspendedViaGui = false;
        bool dontRequestMoreWork = false;
        std::vector<App> apps;
        std::vector<DailyStatistic> statistics; // oldest first
        // Scheduler requests, as get_state reports them.
        int schedRpcPending = 0; // why a request is due; 0: none
        bool masterFetchPending = false;
        int rpcFailures = 0;
        double minRpcTime = 0; // backed off until then
        bool reachable = true; // false for a URL outside the catalogue: every request fails
    };

    struct Result
    {
        std::string name;
        std::string wuName;
        int project = 0;
        int app = 0;
        SimResultState state = SimResultState::Downloading;
        int exitStatus = 0;
        double runtime = 0; // estimated elapsed seconds of the whole task
        double receivedTime = 0, reportDeadline = 0, completedTime = 0;
        double reportAt = 0; // when a finished result is reported and leaves
        double finalCpu = 0, finalElapsed = 0;
        bool readyToReport = false;
        bool gotServerAck = false;
        bool suspendedViaGui = false;
        // Active task, present once the task has started and until it ends.
        bool hasActiveTask = false;
        bool executing = false;
        int slot = 0;
        int pid = 0;
        double elapsed = 0, cpu = 0, checkpointCpu = 0, fractionDone = 0;
        double workingSet = 0;
    };

    struct Transfer
    {
        std::string name;
        std::string resultName;
        int project = 0;
        bool upload = false;
        double bytes = 0, done = 0, speed = 0;
        int retries = 0;
        double firstRequestTime = 0, nextRequestTime = 0, timeSoFar = 0;
        // Waiting for its next attempt, until nextRequestTime.
        bool IsBackingOff() const { return nextRequestTime > 0; }
    };

    struct Message
    {
        int seqno = 0;
        std::string project; // as the reply names it: a project's name, or empty
        int priority = 1;
        double time = 0;
        std::string body;
    };

    struct Notice
    {
        int seqno = 0;
        std::string title;
        std::string description;
        std::string category;
        std::string link;
        std::string projectName;
        double createTime = 0;
        double arrivalTime = 0;
    };

    struct Computer
    {
        std::string domainName;
        std::string cpid;
        std::string ipAddress;
        std::string vendor;
        std::string model;
        int cpus = 4;
        double fpops = 0, iops = 0, membw = 0, memory = 0, cache = 0, swap = 0, diskTotal = 0, diskFree = 0;
        double benchmarked = 0;
        int timezone = 0;
    };

    struct Modes
    {
        SimRunMode mode = SimRunMode::Auto;
        SimRunMode permanent = SimRunMode::Auto;
        double delay = 0; // seconds until a temporary mode reverts to the permanent one
    };

    CSimulatedHost(std::string domainName, int projects, int tasks, uint64_t seed, double now,
                   const SimHostLoad& load = {});

    // Moves the simulated clock by `seconds` and lets everything progress.
    void Advance(double seconds);

    [[nodiscard]] bool SetRunMode(std::string_view mode, double duration);
    [[nodiscard]] bool SetGPUMode(std::string_view mode, double duration);
    [[nodiscard]] bool SetNetworkMode(std::string_view mode, double duration);
    SimControlResult SuspendResult(std::string_view url, std::string_view name, bool suspend);
    SimControlResult AbortResult(std::string_view url, std::string_view name);
    SimControlResult RetryTransfer(std::string_view url, std::string_view name);
    SimControlResult AbortTransfer(std::string_view url, std::string_view name);
    bool RemoveResult(std::string_view name);
    // A message whose project element holds `project` as given.
    void AppendMessage(std::string project, int priority, std::string body);

    // Project requests. An attach starts with StartAttach and ends over the next polls, as the core client's.
    SimControlResult UpdateProject(std::string_view url);
    SimControlResult SuspendProject(std::string_view url, bool suspend);
    SimControlResult DetachProject(std::string_view url);
    // The project's tasks and transfers go; the project stays.
    SimControlResult ResetProject(std::string_view url);
    SimControlResult AllowMoreWork(std::string_view url, bool allow);
    // The core client's <error> text for an attach it refuses, else empty.
    std::string StartAttach(const std::string& url, const std::string& key, const std::string& name);
    // The error number of project_attach_poll: in progress, then how the attach ended.
    int PollAttach();
    bool RenameProject(std::string_view url, std::string name);
    // Detaches: the project goes with its tasks and transfers; its messages stay, without their project.
    bool RemoveProject(std::string_view url);
    // Attaches the first project of the catalogue that is not attached yet, with no work; false when there is none.
    bool AddCatalogProject();
    // Notices for tests: a new one keeps its fields and creation time and gets the next number, which is
    // returned. Removing one makes the next get_notices tell the client that the numbers start anew.
    int PostNotice(Notice notice);
    bool RemoveNotice(int seqno);
    bool TakeNoticesRenumbered();

    double Now() const { return m_now; }
    const Computer& GetComputer() const { return m_computer; }
    const Modes& GetTaskModes() const { return m_task; }
    const Modes& GetGPUModes() const { return m_gpu; }
    const Modes& GetNetworkModes() const { return m_network; }
    int GetTaskSuspendReason() const { return m_task.mode == SimRunMode::Never ? kSuspendReasonUserRequest : 0; }
    int GetNetworkSuspendReason() const { return m_network.mode == SimRunMode::Never ? kSuspendReasonUserRequest : 0; }
    bool IsTransferring() const;
    const std::vector<Project>& GetProjects() const { return m_projects; }
    const std::vector<Result>& GetResults() const { return m_results; }
    const std::vector<Transfer>& GetTransfers() const { return m_transfers; }
    const std::deque<Message>& GetMessages() const { return m_messages; }
    const std::deque<Notice>& GetNotices() const { return m_notices; }

private:
    static bool ChangeMode(Modes& modes, SimRunMode mode, double duration, bool& never);
    void CreateComputer(std::string domainName);
    void CreateProject(int index, bool suspended);
    Result& CreateResult(int project, SimResultState state);
    void StartTransfer(const Result& result, bool upload);
    void Schedule();
    void StopTask(Result& result, bool keepActiveTask);
    void FinishTask(Result& result);
    void CompleteTransfer(const Transfer& transfer);
    void ReportResult(size_t index);
    void UpdateModes(Modes& modes, double seconds);
    void AddDailyStatistics();
    void AddMessage(int project, int priority, std::string body);
    void AddLoadMessages(int count);
    void AddNotice(std::string title, std::string description, std::string category, std::string link,
                   std::string projectName);
    void AddNewsNotice();
    Result* FindResult(std::string_view url, std::string_view name, SimControlResult& error);
    Transfer* FindTransfer(std::string_view url, std::string_view name, SimControlResult& error);
    bool Runnable(const Result& result) const;
    Project* FindProject(std::string_view url);
    void AttachProject(const std::string& url, const std::string& name);
    void ContactSchedulers();

    CSimRandom m_random;
    bool m_churn;
    double m_now;
    double m_nextNews = 0;
    int m_nextTaskNumber = 0;
    int m_nextPid = 0;
    int m_nextMessage = 1;
    size_t m_maxMessages;
    double m_messagesPerSecond;
    double m_messagesDue = 0; // the fraction of a load message not yet added
    int m_nextNotice = 1;
    int m_newsCount = 0;
    Computer m_computer;
    Modes m_task;
    Modes m_gpu;
    Modes m_network;
    std::vector<Project> m_projects;
    std::vector<Result> m_results;
    std::vector<Transfer> m_transfers;
    std::deque<Message> m_messages;
    std::deque<Notice> m_notices;
    // The attach under way, or the last one's outcome.
    std::string m_attachURL;
    std::string m_attachName;
    int m_attachPollsLeft = 0;
    int m_attachResult = 0;
    bool m_noticesRenumbered = false;
};

// The static catalogue behind get_all_projects_list; attached projects are taken from it.
struct SimCatalogProject
{
    const char* name;
    const char* url;
    const char* generalArea;
    const char* specificArea;
    const char* description;
    const char* home;
    const char* appNames[2];
    const char* appFriendlyNames[2];
};
const std::vector<SimCatalogProject>& SimProjectCatalog();
