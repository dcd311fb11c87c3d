// The backup envelope: the one-line text every backup file holds, "ZVRBKP1|" salt "|" IV "|" MAC "|"
// ciphertext, with salt and IV in hexadecimal, the MAC in lower-case hexadecimal and the ciphertext in
// Base64. A wrong password and a damaged file are refused alike, and before any plaintext is produced.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kBackupNotValidMessage = "This file is not a valid Zevaro backup copy.";
inline constexpr const char* kBackupIncompleteMessage = "This backup file appears incomplete.";
inline constexpr const char* kBackupDamagedMessage = "This backup file appears damaged or incomplete.";
inline constexpr const char* kBackupWrongPasswordMessage = "Incorrect backup password or damaged backup file.";

// The envelope of the text's UTF-8 bytes under the passphrase, with a fresh salt and IV. The callers check
// the passphrase's length; any passphrase is accepted here, an empty one too.
std::string EncryptBackupText(std::string_view plaintext, std::string_view passphrase);
// The same, enciphering the given text's own buffer: an archive of hundreds of megabytes is then held once as
// plaintext-turned-ciphertext and once as the envelope, never twice more.
std::string EncryptOwnedBackupText(std::string plaintext, std::string_view passphrase);
// True with the plaintext when the envelope is whole and the passphrase opens it; otherwise false, the
// plaintext emptied and error set to one of the four messages above. White space around the envelope and
// line breaks inside its ciphertext are ignored.
bool DecryptBackupText(std::string_view envelope, std::string_view passphrase, std::string& plaintext,
                       std::string& error);
// The same over the envelope's own buffer, which ends up holding the plaintext (or emptied on failure): the
// ciphertext is decoded and deciphered where it lies, so a large backup file is not copied.
bool DecryptBackupTextInPlace(std::string& text, std::string_view passphrase, std::string& error);
