// Team sync through the vendor's relay room: push this PC's state, replay what other devices queued in the
// room, and push the state again when anything changed.
#pragma once

#include <string>

#include "suite/backup/backup_reply.h"

class TZevaroManager;

inline constexpr const char* kTeamSyncCodesMessage =
    "Enter your Team Sync Code and Team Sync Password (at least 4 characters each) first.";

// One sync with the room code and passkey given (each may be empty, and then the stored one is used). On
// success the room code, a given passkey and the time of the sync are stored for the automatic syncs.
TBackupReply CloudSyncNow(TZevaroManager& manager, const std::string& room_code, const std::string& passkey);

// True when a room code and passkey have enough characters for a sync (both as they will be sent, trimmed).
bool UsableTeamSyncCodes(const std::string& room_code, const std::string& passkey);
