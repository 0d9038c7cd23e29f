/*
 * Makes random hex tokens and salted SHA-256 hashes with OpenSSL, so a secret can be checked
 * without being kept. HashSecret draws a new salt each time; SecretMatches hashes again with the
 * kept one.
 */
#include "server/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {

namespace {

std::string Hex(const unsigned char* p, size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 15];
    }
    return s;
}

std::string Sha256Hex(std::string_view salt, std::string_view secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, salt.data(), salt.size()) == 1 &&
                    EVP_DigestUpdate(ctx, secret.data(), secret.size()) == 1 &&
                    EVP_DigestFinal_ex(ctx, digest, &n) == 1;
    // Comes before the throw so that a failure does not leak the context; freeing null is allowed.
    EVP_MD_CTX_free(ctx);
    if (!ok) throw std::runtime_error("cannot compute SHA-256");
    return Hex(digest, n);
}

}  // namespace

// The text is twice as long as the count: 16 bytes give 32 characters.
std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> b(bytes);
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1)
        throw std::runtime_error("the system's random generator failed");
    return Hex(b.data(), b.size());
}

SecretHash HashSecret(std::string_view secret) {
    SecretHash h;
    h.salt = RandomHex(16);
    // The salt goes in as its hex text, and SecretMatches must feed it the same way.
    h.hash = Sha256Hex(h.salt, secret);
    return h;
}

bool SecretMatches(std::string_view secret, const SecretHash& kept) {
    const std::string h = Sha256Hex(kept.salt, secret);
    // Sizes are compared first, as CRYPTO_memcmp reads h.size() bytes of both; its time does not
    // depend on where they differ.
    return h.size() == kept.hash.size() && CRYPTO_memcmp(h.data(), kept.hash.data(), h.size()) == 0;
}

}  // namespace server
