#pragma once
// Players' ids and secrets: random tokens from the system's generator, and
// the salted hash that is all the server keeps of a secret.

#include <string>
#include <string_view>

namespace server {

// `bytes` random bytes as lower-case hex.
std::string RandomHex(size_t bytes);

struct SecretHash {
    std::string salt;  // hex
    std::string hash;  // hex SHA-256 of the salt's bytes and the secret
};

// A new salt and the hash of `secret` with it.
SecretHash HashSecret(std::string_view secret);
// Whether `secret` hashes with `kept.salt` to `kept.hash` (compared in constant time).
bool SecretMatches(std::string_view secret, const SecretHash& kept);

}  // namespace server
