/*
 * Times the merge of a synthetic get_state reply holding RESULTS results into a CHost through
 * CRPCSyncState::ParseReply. A baseline walks the same text with the reader alone. The reply is
 * built and decoded once and shared by every benchmark. Each iteration copies the decoded text
 * outside the timed region, because the reader terminates the text in place. Report turns the
 * iterations into bytes processed and a time-per-result counter.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "bench/GetStateReply.h"
#include "bench/ReplyText.h"
#include "library/client/Host.h"
#include "library/client/PXCClient.h"
#include "library/rpc/RPCSyncState.h"

namespace
{
constexpr int RESULTS = 10000;

struct CReply
{
    std::string utf8;
    std::u16string decoded;
};

const CReply& Reply()
{
    // A function-local static is built once, on first use, so the reply is not generated again for
    // each benchmark.
    static const CReply reply = []
    {
        CReply r;
        r.utf8 = MakeGetStateReply(RESULTS);
        DecodeReply(r.utf8, r.decoded);
        return r;
    }();
    return reply;
}

// One get_state merge of the reply into `host`; the text copy is not timed.
void Merge(benchmark::State& state, CHost& host, std::u16string& text)
{
    state.PauseTiming();
    // A fresh copy each time, since parsing alters the text it is given.
    text = Reply().decoded;
    state.ResumeTiming();
    benchmark::DoNotOptimize(CRPCSyncState().ParseReply(&host, text));
}

void Report(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Reply().utf8.size()));
    // kIsRate divides the number of results by the elapsed time, and kInvert turns that into time
    // per result.
    state.counters["us_per_result"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * RESULTS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// The same walk as the reader benchmark, in this process, as the baseline of the merge.
void BM_MergeBaselineWalk(benchmark::State& state)
{
    std::u16string text;
    for (auto _ : state)
    {
        state.PauseTiming();
        text = Reply().decoded;
        state.ResumeTiming();
        benchmark::DoNotOptimize(WalkReply(text, false));
    }
    Report(state);
}

// Every object is created (and announced).
void BM_MergeIntoEmptyHost(benchmark::State& state)
{
    CPXCClient client;
    std::u16string text;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Creating and destroying the host is left out of the timing, so only the merge into an
        // empty host is measured.
        auto host = std::make_unique<CHost>();
        state.ResumeTiming();
        Merge(state, *host, text);
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    Report(state);
}

// Every object is confirmed unchanged.
void BM_MergeIntoCurrentHost(benchmark::State& state)
{
    CPXCClient client;
    CHost host;
    std::u16string text = Reply().decoded;
    // A first merge creates every object, so each timed merge finds them all present and
    // unchanged.
    if (CRPCSyncState().ParseReply(&host, text) != PXCERR_SUCCESS || host.GetTaskInstances().GetCount() != RESULTS)
        state.SkipWithError("the reply names objects the merge cannot resolve");
    for (auto _ : state)
        Merge(state, host, text);
    Report(state);
}
} // namespace

BENCHMARK(BM_MergeBaselineWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeIntoEmptyHost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeIntoCurrentHost)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
