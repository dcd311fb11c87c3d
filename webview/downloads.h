// Files the interface hands to the browser (receipts, exports, backups) are saved where the user chooses.
#pragma once

#include <webkit2/webkit2.h>

// Every download of context asks for its file name and folder in a save dialog, starting in the user's
// Downloads folder with the name the page suggested; cancelling the dialog cancels the download.
void SaveDownloadsThroughDialog(WebKitWebContext* context);
