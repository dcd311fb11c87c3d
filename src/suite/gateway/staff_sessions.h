// Staff sign-in sessions: unguessable tokens mapped to user ids in the manager's session table, which keeps
// its own lock (none of these take the manager's Lock).
#pragma once

#include <string>
#include <string_view>

#include "suite/services/json_data_file.h"

class TZevaroManager;

// "ZVRSESS-" and 24 upper-case hexadecimal digits from the system's random generator; entered in the table.
std::string StartStaffSession(TZevaroManager& manager, const std::string& user_id);
// The signed-in user of the token in this document; nothing for an unknown token or a suspended user.
const TJson* SessionStaffUser(TZevaroManager& manager, const TJson& document, std::string_view token);
void EndStaffSession(TZevaroManager& manager, std::string_view token);
