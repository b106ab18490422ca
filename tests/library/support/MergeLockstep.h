#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Replies merged one after another into two hosts in lockstep: one as the library merges them, confirming
// unchanged tasks and task instances by the digest of their raw text, one with digests off, reading every
// element. After each reply both must have answered the same and hold the same model (CModelDump).
//
// The input is a run of replies, each one selector byte (a letter of "SRFPMNC": get_state, get_results,
// get_file_transfers, get_project_status, get_messages, get_notices, get_cc_status; any other byte picks a kind
// by its value) followed by the reply as the core client sends it, ended by 0x03.
//
// Returns an empty text, or the results and the models where they first differed.
std::string RunMergeLockstep(const uint8_t* data, size_t size);
