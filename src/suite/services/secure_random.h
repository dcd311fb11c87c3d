// Unpredictable bytes for session tokens and salts, from the operating system's generator via OpenSSL.
#pragma once

#include <cstddef>
#include <string>

// Throws std::runtime_error when the generator fails, since a guessable token must never be handed out.
std::string SecureRandomBytes(std::size_t count);
