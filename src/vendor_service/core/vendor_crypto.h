// The few cryptographic steps the service needs, all through OpenSSL: digests for file checks and vault
// keys, random ids, slow salted hashes for room passkeys, and comparisons that take the same time whatever
// the secrets hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Lower-case hexadecimal SHA-256 of the bytes.
std::string Sha256Hex(std::string_view bytes);

// byte_count fresh random bytes as lower-case hexadecimal (twice as many characters). Throws when the random
// source fails, since a predictable id would let one caller guess another's.
std::string RandomHex(std::size_t byte_count);

// The stored form of a passkey: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", with a fresh salt, so two
// rooms with the same passkey store different texts.
std::string HashPasskey(std::string_view passkey, int iterations);
// True when the passkey matches the stored form; false for a malformed stored form.
bool VerifyPasskey(std::string_view passkey, std::string_view stored);

// Equality without an early exit on the first differing byte (the length still shows).
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) and not empty.
bool IsStandardBase64(std::string_view text);
// How many bytes standard Base64 text (as IsStandardBase64 accepts) decodes to.
std::size_t DecodedBase64Size(std::string_view text);
