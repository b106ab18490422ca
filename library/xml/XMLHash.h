#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t PXC_FNV1_BASIS = 0x811C9DC5u;
constexpr uint32_t PXC_FNV1_PRIME = 0x01000193u;

// For tag constants and case labels: equals the hash of the same name read from a reply.
constexpr uint32_t XmlHash(const char* ascii)
{
    uint32_t hash = PXC_FNV1_BASIS;
    for (; *ascii; ++ascii)
        hash = (hash * PXC_FNV1_PRIME) ^ static_cast<unsigned char>(*ascii);
    return hash;
}

inline uint32_t XmlHash(const char16_t* units, size_t count)
{
    uint32_t hash = PXC_FNV1_BASIS;
    for (size_t i = 0; i < count; ++i)
        hash = (hash * PXC_FNV1_PRIME) ^ units[i];
    return hash;
}
