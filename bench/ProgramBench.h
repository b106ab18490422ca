#pragma once

#include <chrono>
#include <functional>
#include <memory>

class CClientPage;
struct SimulatedCoreClientOptions;
class wxEventLoopBase;

using BenchClock = std::chrono::steady_clock;

double Milliseconds(BenchClock::duration duration);

// Processor time the calling thread has used, in seconds.
double ThreadProcessorSeconds();

// The measured period: `variable` from the environment in seconds, else `seconds`.
std::chrono::seconds MeasuredPeriod(const char* variable, int seconds);

// The main window's first host page, selected; null until there is one.
CClientPage* SelectFirstClientPage();

// A measurement of the running program. Everything it looks at, it looks at on the GUI thread.
class CProgramBench
{
public:
    virtual ~CProgramBench() = default;

    // From the pings a helper thread queues every 50 ms, with the time each was sent.
    virtual void Ping(BenchClock::time_point sent) = 0;
    virtual bool Failed() const = 0;
};

// Starts a simulated core client with `peer` on 127.0.0.1 and the program's own start-up, on a private
// settings folder that connects to each of its hosts at start-up; runs the event loop until the bench exits it, then
// closes the windows before the library, as when the user closes the program. 0 when the bench succeeded; 1 when it
// failed or the toolkit or the program could not start (`name` says which bench).
int RunProgramBench(int argc, char** argv, const char* name, const SimulatedCoreClientOptions& peer,
                    const std::function<std::unique_ptr<CProgramBench>(wxEventLoopBase& loop)>& makeBench);
