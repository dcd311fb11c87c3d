/*
 * Turns away negative counts before the conversion to an unsigned size.
 */
#include "suite/backup/backup_random.h"

#include "suite/services/secure_random.h"

std::string GenerateRandomBytes(int count) {
  return count > 0 ? SecureRandomBytes(static_cast<std::size_t>(count)) : std::string();
}
