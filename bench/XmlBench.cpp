#include <algorithm>
#include <malloc.h>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>
#include <expat.h>
#include <pugixml.hpp>

#include "bench/GetStateReply.h"
#include "bench/ReplyText.h"

namespace
{
const std::string& Reply()
{
    static const std::string reply = MakeGetStateReply(10000);
    return reply;
}

// Cold runs cycle through this many distinct copies of the reply, each with its own output, so that none of them
// is still in the last-level cache when its turn comes again: twice that cache's size in all.
size_t ColdCopies(size_t bytesPerCopy)
{
    const long reported = sysconf(_SC_LEVEL3_CACHE_SIZE);
    const size_t cache = reported > 0 ? static_cast<size_t>(reported) : size_t(64) << 20;
    return std::max<size_t>(2, (2 * cache + bytesPerCopy - 1) / bytesPerCopy);
}

void BM_Decode(benchmark::State& state)
{
    const std::string& reply = Reply();
    std::u16string text;
    DecodeReply(reply, text); // faults the buffer in before timing
    for (auto _ : state)
    {
        DecodeReply(reply, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}

void BM_ReaderWalk(benchmark::State& state)
{
    const std::string& reply = Reply();
    std::u16string decoded;
    DecodeReply(reply, decoded);
    std::u16string text = decoded;
    for (auto _ : state)
    {
        state.PauseTiming();
        text = decoded;
        state.ResumeTiming();
        benchmark::DoNotOptimize(WalkReply(text, false));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}

void ReaderWholePath(benchmark::State& state, bool allValueHashes)
{
    const std::string& reply = Reply();
    std::u16string text;
    DecodeReply(reply, text); // faults the buffer in before timing
    for (auto _ : state)
    {
        DecodeReply(reply, text);
        benchmark::DoNotOptimize(WalkReply(text, allValueHashes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}

void BM_ReaderWholePath(benchmark::State& state)
{
    ReaderWholePath(state, false);
}

void BM_ReaderWholePathAllValueHashes(benchmark::State& state)
{
    ReaderWholePath(state, true);
}

void BM_ReaderWholePathCold(benchmark::State& state)
{
    const std::string& reply = Reply();
    std::vector<std::string> replies(ColdCopies(3 * reply.size()), reply);
    std::vector<std::u16string> texts(replies.size());
    for (std::u16string& text : texts)
        DecodeReply(reply, text); // faults every buffer in before timing
    size_t next = 0;
    for (auto _ : state)
    {
        DecodeReply(replies[next], texts[next]);
        benchmark::DoNotOptimize(WalkReply(texts[next], false));
        next = (next + 1) % replies.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
    state.counters["copies"] = static_cast<double>(replies.size());
}

// The in-place parse modifies its buffer: the copy and the release of the previous tree are not timed.
void PugixmlParse(benchmark::State& state, unsigned int options)
{
    const std::string& reply = Reply();
    std::vector<char> buffer(reply.begin(), reply.end());
    pugi::xml_document document;
    document.load_buffer_inplace(buffer.data(), buffer.size(), options); // faults the tree's pages in
    for (auto _ : state)
    {
        state.PauseTiming();
        document.reset();
        std::memcpy(buffer.data(), reply.data(), reply.size());
        state.ResumeTiming();
        const pugi::xml_parse_result result = document.load_buffer_inplace(buffer.data(), buffer.size(), options);
        benchmark::DoNotOptimize(result.status);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}

void BM_PugixmlDefault(benchmark::State& state)
{
    PugixmlParse(state, pugi::parse_default);
}

// Each buffer is restored right after its parse, so it has left the cache by its next turn.
void BM_PugixmlDefaultCold(benchmark::State& state)
{
    const std::string& reply = Reply();
    std::vector<std::vector<char>> buffers(ColdCopies(reply.size()), std::vector<char>(reply.begin(), reply.end()));
    pugi::xml_document document;
    document.load_buffer_inplace(buffers[0].data(), reply.size(), pugi::parse_default); // faults the tree's pages in
    std::memcpy(buffers[0].data(), reply.data(), reply.size());
    size_t next = 0;
    for (auto _ : state)
    {
        const pugi::xml_parse_result result =
            document.load_buffer_inplace(buffers[next].data(), reply.size(), pugi::parse_default);
        benchmark::DoNotOptimize(result.status);
        state.PauseTiming();
        document.reset();
        std::memcpy(buffers[next].data(), reply.data(), reply.size());
        next = (next + 1) % buffers.size();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
    state.counters["copies"] = static_cast<double>(buffers.size());
}

void BM_PugixmlMinimal(benchmark::State& state)
{
    PugixmlParse(state, pugi::parse_minimal);
}

void XMLCALL OnStart(void*, const XML_Char*, const XML_Char**) {}

void XMLCALL OnEnd(void*, const XML_Char*) {}

void XMLCALL OnText(void*, const XML_Char*, int) {}

void BM_Expat(benchmark::State& state)
{
    const std::string& reply = Reply();
    // Expat rejects the transport's terminator byte.
    const size_t length = reply.size() - 1;
    for (auto _ : state)
    {
        XML_Parser parser = XML_ParserCreate("UTF-8");
        XML_SetElementHandler(parser, OnStart, OnEnd);
        XML_SetCharacterDataHandler(parser, OnText);
        const XML_Status status = XML_Parse(parser, reply.data(), static_cast<int>(length), XML_TRUE);
        if (status != XML_STATUS_OK)
            state.SkipWithError(XML_ErrorString(XML_GetErrorCode(parser)));
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
} // namespace

BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderWholePath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderWholePathAllValueHashes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderWholePathCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlDefaultCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlMinimal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Freed memory stays in the heap, so each pugixml parse reuses the pages of the previous tree instead of
    // faulting in fresh ones; the reader likewise reuses its text buffer.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
