/*
 * Answers an auth2 challenge by hashing the nonce followed by the password with OpenSSL's one-shot
 * MD5 digest.
 */
#include "tools/simclient/NonceHash.h"

#include <openssl/evp.h>

std::string NonceHash(const std::string& nonce, const std::string& password)
{
    const std::string text = nonce + password;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
    {
        // Each byte gives two digits, high nibble first, so byte 0xA5 becomes "a5".
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0x0f];
    }
    return hex;
}
