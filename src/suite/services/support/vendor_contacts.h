// The vendor's addresses that support answers and provider requests name; the info document's about page
// shows the same support address.
#pragma once

inline constexpr const char* kVendorSupportEmail = "support@zevarocode.com";
// Where a provider request is answered when the club gave a phone number rather than an e-mail address.
inline constexpr const char* kProviderRequestMailbox = "providers@zevarocode.com";
