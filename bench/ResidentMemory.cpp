/*
 * Reads the resident page count, the second field of statm, and converts pages to megabytes of
 * 2^20 bytes through the system page size; pid 0 reads this process.
 */
#include "bench/ResidentMemory.h"

#include <cstdio>
#include <string>

#include <unistd.h>

double ResidentMegabytes(pid_t pid)
{
    const std::string path = pid == 0 ? "/proc/self/statm" : "/proc/" + std::to_string(pid) + "/statm";
    long pages = 0, resident = 0;
    FILE* statm = std::fopen(path.c_str(), "r");
    if (!statm)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
