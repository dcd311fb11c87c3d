/*
 * Fills a string of the requested length from OpenSSL's generator or throws, so a caller never
 * receives predictable bytes.
 */
#include "suite/services/secure_random.h"

#include <openssl/rand.h>

#include <stdexcept>

std::string SecureRandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  // A count of zero skips the generator and gives an empty string.
  if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
    throw std::runtime_error("the random generator failed");
  }
  return bytes;
}
