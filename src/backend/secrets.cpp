/*
 * Makes random secrets and digests with libsodium and OpenSSL's SHA-256, and hashes passphrases
 * with Argon2id. The public functions that do the work start libsodium first.
 */
#include "backend/secrets.h"

#include <openssl/sha.h>
#include <sodium.h>

#include <array>
#include <span>
#include <stdexcept>
#include <vector>

namespace backend {
namespace {

constexpr std::size_t kSecretBytes = 32;

// The static runs `sodium_init` once, even with several threads, and keeps the result: after a
// failure, every later call throws too.
void RequireSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium could not start");
    }
}

std::string ToHex(std::span<const unsigned char> bytes) {
    // `sodium_bin2hex` also writes a closing zero, so 32 bytes need room for 65 characters; the
    // zero is then dropped, leaving 64.
    std::string text(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
    text.pop_back();
    return text;
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
    RequireSodium();
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return ToHex(buffer);
}

std::string NewSecret() {
    return RandomHex(kSecretBytes);
}

// Each save's body is digested, so the digest takes the processor's own instructions for it where it has
// them: several times as fast as the portable code over a record of 50 KB.
std::string Sha256(std::string_view bytes) {
    RequireSodium();
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    return ToHex(digest);
}

// The text returned holds its own random salt and cost settings, so hashing a passphrase twice
// gives different texts: compare with VerifyPassphrase, not `==`.
std::string HashPassphrase(std::string_view passphrase) {
    RequireSodium();
    std::array<char, crypto_pwhash_argon2id_STRBYTES> hash{};
    if (crypto_pwhash_argon2id_str(hash.data(), passphrase.data(), passphrase.size(),
                                   crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("not enough memory to hash a passphrase");
    }
    return hash.data();
}

// Takes salt and cost from the stored hash, so hashes made under other limits still verify. A
// malformed hash gives false, like a wrong passphrase.
bool VerifyPassphrase(const std::string& hash, std::string_view passphrase) {
    RequireSodium();
    return crypto_pwhash_argon2id_str_verify(hash.c_str(), passphrase.data(), passphrase.size()) == 0;
}

}  // namespace backend
