// Runs of replies merged into two hosts in lockstep, one confirming unchanged tasks and task instances by the
// digest of their raw text and one reading every element (see MergeLockstep.h for the input): both must end
// up with the same model after every reply.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <wx/init.h>

#include "tests/library/support/MergeLockstep.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer toolkit;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string difference = RunMergeLockstep(data, size);
    if (!difference.empty())
    {
        std::fputs(difference.c_str(), stderr);
        __builtin_trap();
    }
    return 0;
}
