// The state document: everything the interface shows (settings, dashboard figures, every list, the
// charts' series) in one JSON text, rebuilt from the database on every request.
#pragma once

#include <string>

class TGymFitDB;

// Refreshes member statuses first, so every status in the document is current. SQL errors are thrown.
std::string BuildStateJson(TGymFitDB& db);
