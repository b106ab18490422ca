#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tools/simclient/SimulatedHost.h"

struct SimulatedCoreClientOptions
{
    std::string address = "127.0.0.1";
    int basePort = 0; // 0: a free port chosen by the system for every host
    int hosts = 1;
    std::string password;
    std::string hostName = "simhost"; // suffixed with "-<index>" when there are several hosts
    int projects = 3;
    int tasks = 20;
    uint32_t seed = 1;
    double speedUp = 1.0; // simulated seconds per real second
    double startTime = 0; // simulated clock at start in seconds since 1970; 0: the current time
    SimHostLoad load;     // of every host
};

// Simulated BOINC core clients speaking GUI RPC, one per port, all served by one thread with epoll.
class CSimulatedCoreClient
{
public:
    explicit CSimulatedCoreClient(SimulatedCoreClientOptions options);
    ~CSimulatedCoreClient(); // stops
    CSimulatedCoreClient(const CSimulatedCoreClient&) = delete;
    CSimulatedCoreClient& operator=(const CSimulatedCoreClient&) = delete;

    // Binds every port and starts the server thread; throws std::runtime_error on failure.
    void Start();
    void Stop();
    const std::vector<int>& GetPorts() const { return m_ports; }

    // Test hooks, callable from any thread.
    void SetFrozen(bool frozen);           // the models stop evolving
    void SetSilent(int host, bool silent); // the host reads requests but never answers
    std::vector<std::string> GetResultNames(int host) const;
    void RemoveResult(int host, const std::string& name); // the result and its workunit vanish
    // The host's transfers: file name and the name of the result it belongs to.
    std::vector<std::pair<std::string, std::string>> GetTransfers(int host) const;
    int GetRequestCount(int host, const std::string& tag) const;
    // Notices: the new one's number is returned; after a removal the host renumbers its notices.
    int AddNotice(int host, CSimulatedHost::Notice notice);
    bool RemoveNotice(int host, int seqno);
    std::vector<CSimulatedHost::Notice> GetNotices(int host) const;

    // Event log hooks: a message now, its project element holding `project` as given (a name, a URL or empty).
    void AddMessage(int host, const std::string& project, int priority, const std::string& body);

    // Project hooks: the host's projects, a new name for one (by master URL), one detached, and a catalogue
    // project attached at once, with no work.
    std::vector<CSimulatedHost::Project> GetProjects(int host) const;
    void RenameProject(int host, const std::string& url, const std::string& name);
    void RemoveProject(int host, const std::string& url);
    void AddCatalogProject(int host);

private:
    struct Connection;
    struct HostSlot;

    void Bind();
    void Run();
    void Tick(double realSeconds);
    void Accept(int host);
    void Receive(Connection& connection);
    bool Flush(Connection& connection);
    void Answer(Connection& connection, std::string_view request);
    void Control(HostSlot& slot, std::string_view tag, std::string_view request);
    void Send(Connection& connection);
    void CloseConnection(int fd);
    void CloseAll();

    SimulatedCoreClientOptions m_options;
    std::vector<int> m_ports;
    std::vector<int> m_listenFds;
    int m_epollFd = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
    std::vector<std::unique_ptr<Connection>> m_connections; // by descriptor; server thread only
    std::string m_reply;                                    // reused for every reply; server thread only

    mutable std::mutex m_lock; // guards m_hosts (models, silent flags, request counts) and m_frozen
    std::vector<std::unique_ptr<HostSlot>> m_hosts;
    bool m_frozen = false;
};
