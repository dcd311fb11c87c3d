// The update step of the vendor sync cycle: ask the vendor for the latest version, refresh the interface
// shell script, and download, verify and stage a newer program.
#pragma once

class TZevaroManager;

// Moves UpdateStatus along "checking", then "offline" (vendor unreachable), "up_to_date" (nothing newer,
// or the download failed or did not verify), "downloading" and "ready_to_restart" (staged, with one
// "update" notification). An answer that is no JSON object, or a newer version without a download
// address, leaves it at "checking". With an update already staged it asks nothing.
void RunUpdateCheck(TZevaroManager& manager);
