#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace backend {

// Unguessable bytes, written as lower-case hexadecimal.
std::string RandomHex(std::size_t bytes);

// A token, key or device secret.
std::string NewSecret();

// Lower-case hexadecimal. Random secrets are stored as this digest only.
std::string Sha256(std::string_view bytes);

// Passphrases can be guessed, so they get a salted and deliberately slow hash (Argon2id).
std::string HashPassphrase(std::string_view passphrase);
bool VerifyPassphrase(const std::string& hash, std::string_view passphrase);

}  // namespace backend
