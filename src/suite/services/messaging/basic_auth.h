// The HTTP Basic authorisation header line several messaging providers take their account keys in.
#pragma once

#include <string>
#include <string_view>

// "Authorization: Basic " + Base64(user + ":" + password), on one line.
std::string BasicAuthorization(std::string_view user, std::string_view password);
