#pragma once

#include <string>

// The auth2 answer to a nonce: MD5 of nonce + password as 32 lowercase hexadecimal digits; empty when the
// digest cannot be computed.
std::string NonceHash(const std::string& nonce, const std::string& password);
