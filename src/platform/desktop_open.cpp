/*
 * Goes through StartDetachedProcess, where a character like "&" in the address has no special
 * meaning.
 */
#include "platform/desktop_open.h"

#include "platform/detached_process.h"

bool OpenWithDesktop(const std::string& address) { return StartDetachedProcess({"xdg-open", address}); }
