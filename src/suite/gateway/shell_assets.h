// The suite shell's own files: the application icon (with a drawn fallback), and the shared style sheet and
// shell script, which several programs of the suite may share from a "common" folder beside their own.
#pragma once

#include "suite/gateway/dispatcher.h"

class TZevaroManager;

// True when the request asked for one of the shell's files; reply then holds it (or its fallback).
bool ServeShellAsset(const TZevaroManager& manager, const TSuiteRequest& request, TSuiteReply& reply);
