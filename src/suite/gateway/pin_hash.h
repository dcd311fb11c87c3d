// Staff PIN hashes: salted PBKDF2-HMAC-SHA256, stored as one self-describing text
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". A PIN has only a few digits, so each guess must cost
// real work and a copied file must not give the PINs away through a precomputed table.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class TZevaroManager;

inline constexpr int kStaffPinIterations = 600000;

// A new hash of the trimmed PIN for this user, with a fresh random salt; empty text for an empty PIN.
std::string StaffPinHash(const TZevaroManager& manager, std::string_view user_id, std::string_view pin);
// True when the stored hash was made from this PIN for this user. An empty PIN or stored text, or one that is
// not in the form above, never matches.
bool StaffPinMatches(const TZevaroManager& manager, std::string_view user_id, std::string_view pin,
                     std::string_view stored_hash);

// Called on the hashing thread as each PIN derivation starts (the costly part of the two calls above). Tests
// install one to hold a hash open and see that requests meanwhile do not wait for it; empty by default.
void SetPinDerivationObserver(std::function<void()> observer);
