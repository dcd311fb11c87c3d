// Fresh salts and IVs for backup envelopes.
#pragma once

#include <string>

// count unpredictable bytes from the operating system's generator (through OpenSSL); none for a count of 0
// or less. Throws std::runtime_error when the generator fails, since a repeated salt or IV would weaken
// every backup made with it.
std::string GenerateRandomBytes(int count);
