// PayPal's REST API host for the account's mode and the OAuth2 access token every order call needs. A token
// is fetched for each call and never kept.
#pragma once

#include <string>
#include <string_view>

class TZevaroManager;

// The sandbox host when the trimmed, lower-cased mode is "sandbox"; the live host for anything else.
std::string PayPalApiBase(std::string_view mode);

struct TPayPalToken {
  bool ok = false;
  std::string api_base;
  std::string token;
  std::string error;  // the text the interface is shown when ok is false
};

TPayPalToken GetPayPalAccessToken(TZevaroManager& manager, const std::string& client_id,
                                  const std::string& client_secret, std::string_view mode);
