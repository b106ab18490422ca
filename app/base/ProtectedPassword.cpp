/*
 * Encrypts and decrypts saved passwords with AES-256-GCM through OpenSSL, under a 32-byte random
 * key kept in a file in the user's settings directory. ProtectPassword makes the key on first use
 * and stores the mark followed by Base64 of nonce, ciphertext and tag; UnprotectPassword splits
 * that layout apart and only reads the key, never making one. CKey wipes the key and CDescriptor
 * closes the file on every return path.
 */
#include "app/base/ProtectedPassword.h"

#include <array>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <wx/base64.h>

#include "app/base/UserDirectories.h"

namespace
{
constexpr size_t KEY_SIZE = 32;
constexpr size_t NONCE_SIZE = 12;
constexpr size_t TAG_SIZE = 16;

// Wipes the key when it goes out of scope.
struct CKey
{
    std::array<unsigned char, KEY_SIZE> bytes{};
    ~CKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Closes the descriptor when it goes out of scope.
struct CDescriptor
{
    int fd;
    ~CDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

wxString KeyFilePath()
{
    return GetUserSettingsDirectory() + "/" + PASSWORD_KEY_FILE;
}

bool ReadKey(CKey& key)
{
    CDescriptor file{open(KeyFilePath().fn_str(), O_RDONLY | O_CLOEXEC)};
    struct stat status
    {
    };
    // A key file of any other size is rejected rather than read in part.
    if (file.fd < 0 || fstat(file.fd, &status) != 0 || status.st_size != static_cast<off_t>(KEY_SIZE))
        return false;
    return read(file.fd, key.bytes.data(), KEY_SIZE) == static_cast<ssize_t>(KEY_SIZE);
}

// Makes the user's key on first use; a key made meanwhile by another instance wins.
bool ReadOrCreateKey(CKey& key)
{
    if (ReadKey(key))
        return true;
    if (!CreateUserDirectory(GetUserSettingsDirectory()))
        return false;
    // O_EXCL makes creation fail when another instance made the file after ReadKey above; reading
    // that file then gives both the same key. Mode 0600 lets only the owner read it.
    CDescriptor file{open(KeyFilePath().fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (file.fd < 0)
        return ReadKey(key);
    if (RAND_bytes(key.bytes.data(), KEY_SIZE) != 1 ||
        write(file.fd, key.bytes.data(), KEY_SIZE) != static_cast<ssize_t>(KEY_SIZE))
    {
        // A partial key file would fail ReadKey's size check and block O_EXCL creation on every
        // later try, so it is removed.
        unlink(KeyFilePath().fn_str());
        return false;
    }
    return true;
}
} // namespace

bool ProtectPassword(const wxString& password, wxString& stored)
{
    CKey key;
    if (!ReadOrCreateKey(key))
        return false;
    const wxScopedCharBuffer plain = password.utf8_str();
    // Layout: 12-byte nonce, ciphertext as long as the plaintext, 16-byte tag. Example: an 8-byte
    // password gives 36 bytes, 48 Base64 characters.
    std::vector<unsigned char> sealed(NONCE_SIZE + plain.length() + TAG_SIZE);
    unsigned char* nonce = sealed.data();
    unsigned char* cipherText = nonce + NONCE_SIZE;
    unsigned char* tag = cipherText + plain.length();
    // A fresh nonce on each call makes the same password encrypt differently each time.
    if (RAND_bytes(nonce, NONCE_SIZE) != 1)
        return false;

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    // The final step must run before the tag can be fetched.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) != 1 ||
        EVP_EncryptUpdate(context.get(), cipherText, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.length())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), cipherText + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TAG_SIZE, tag) != 1)
        return false;
    stored = PROTECTED_PASSWORD_MARK + wxBase64Encode(sealed.data(), sealed.size());
    return true;
}

bool UnprotectPassword(const wxString& stored, wxString& password)
{
    wxString encoded;
    if (!stored.StartsWith(PROTECTED_PASSWORD_MARK, &encoded))
    {
        password = stored;
        return true;
    }
    password.clear();
    const wxMemoryBuffer sealed = wxBase64Decode(encoded);
    CKey key;
    // Fewer than 28 bytes cannot hold nonce and tag. The key is only read: a new key could not
    // open values sealed under an earlier one.
    if (sealed.GetDataLen() < NONCE_SIZE + TAG_SIZE || !ReadKey(key))
        return false;
    const auto* nonce = static_cast<const unsigned char*>(sealed.GetData());
    const unsigned char* cipherText = nonce + NONCE_SIZE;
    const size_t cipherLength = sealed.GetDataLen() - NONCE_SIZE - TAG_SIZE;
    std::vector<unsigned char> tag(cipherText + cipherLength, cipherText + cipherLength + TAG_SIZE);
    // The extra byte keeps the buffer non-empty when the ciphertext length is 0.
    std::vector<unsigned char> plain(cipherLength + 1);

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // The final step fails when the tag does not match, as with another key or altered data;
    // password then stays empty.
    const bool opened =
        context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), nonce) == 1 &&
        EVP_DecryptUpdate(context.get(), plain.data(), &length, cipherText, static_cast<int>(cipherLength)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TAG_SIZE, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), plain.data() + length, &finalLength) == 1;
    if (opened)
        password = wxString::FromUTF8(reinterpret_cast<const char*>(plain.data()), length + finalLength);
    // The plaintext copy is wiped whether or not decryption succeeded.
    OPENSSL_cleanse(plain.data(), plain.size());
    return opened;
}
