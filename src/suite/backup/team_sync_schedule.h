// The automatic team sync that the vendor sync cycle runs.
#pragma once

class TZevaroManager;

// Syncs with the stored room when automatic sync is on and the stored room code and passkey are usable;
// otherwise sends nothing. The outcome is only logged.
void RunAutomaticTeamSync(TZevaroManager& manager);
