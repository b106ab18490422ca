#pragma once

#include <cstdint>
#include <string>

// Decodes a UTF-8 reply to UTF-16 in the pieces that one receive hands to the decoder.
void DecodeReply(const std::string& reply, std::u16string& text);

// The reader's own work: every element's name hash, which every caller dispatches on. Value hashes are
// taken when a caller asks for them; `allValueHashes` asks for every one. Terminates the text in place.
uint32_t WalkReply(std::u16string& text, bool allValueHashes);
