/*
 * Joins user and password with a colon and encodes the pair as Base64 with OpenSSL into one header
 * line.
 */
#include "suite/services/messaging/basic_auth.h"

#include <openssl/evp.h>

#include <vector>

std::string BasicAuthorization(std::string_view user, std::string_view password) {
  std::string pair;
  pair.reserve(user.size() + 1 + password.size());
  pair.append(user).append(":").append(password);
  // Four characters per started group of three bytes, plus the closing NUL that EVP_EncodeBlock
  // writes: 4 bytes need 4 * 2 + 1 = 9.
  std::vector<unsigned char> encoded(4 * ((pair.size() + 2) / 3) + 1);
  const int length = EVP_EncodeBlock(encoded.data(), reinterpret_cast<const unsigned char*>(pair.data()),
                                     static_cast<int>(pair.size()));
  std::string line = "Authorization: Basic ";
  for (int i = 0; i < length; ++i) {
    const char c = static_cast<char>(encoded[static_cast<std::size_t>(i)]);
    if (c != '\r' && c != '\n') line.push_back(c);
  }
  return line;
}
