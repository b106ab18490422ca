#pragma once

#include <wx/string.h>

// Saved passwords are kept encrypted (AES-256-GCM) under a random key of the user's, stored beside the
// settings in a file that only the user may read. The stored form begins with this mark.
constexpr const char* PROTECTED_PASSWORD_MARK = "pxc-aes256gcm:";
constexpr const char* PASSWORD_KEY_FILE = "password.key";

// false when the user's key could not be read or made; `stored` is then unchanged.
[[nodiscard]] bool ProtectPassword(const wxString& password, wxString& stored);

// A value without the mark is a password written in plain form and is taken as it stands.
// false when a protected value cannot be decrypted; `password` is then empty.
[[nodiscard]] bool UnprotectPassword(const wxString& stored, wxString& password);
