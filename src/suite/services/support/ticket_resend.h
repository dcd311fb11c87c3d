// Sending again the support tickets the vendor has not received, from the vendor sync cycle.
#pragma once

class TZevaroManager;

// POSTs each stored ticket whose "synced" is not true, as stored (reference, flag and time included), and
// marks those the vendor takes. The Lock is held only to read the file and, afterwards, to re-read it, mark
// and save, so tickets written meanwhile are kept; a ticket is marked only while it is still stored exactly
// as it was sent. Returns at once when another resend is running.
void SyncPendingTickets(TZevaroManager& manager);
