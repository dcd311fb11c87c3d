// The body member in which the interface sends the signed-in staff member's session token when staff access
// is on. It proves who is asking; it is never data, so nothing that keeps the members of a body stores it.
#pragma once

inline constexpr const char* kSessionTokenMember = "_zvrToken";
