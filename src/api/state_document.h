// The state document: everything the interface shows (settings, dashboard figures, every list, the
// charts' series) in one JSON text, rebuilt from the database on every request.
#pragma once

#include <string>

class TGymFitDB;

// Full: every key. WithoutMembers: the same document, key for key and byte for byte, with the "members"
// key left out, for a desk that pages through the member list on its own and would otherwise fetch the
// whole list after every check-in.
enum class TStateForm { Full, WithoutMembers };

// Refreshes member statuses first, so every status in the document is current. SQL errors are thrown.
std::string BuildStateJson(TGymFitDB& db, TStateForm form = TStateForm::Full);
