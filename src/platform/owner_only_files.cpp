/*
 * Masks off the group and other permission bits, leaving the owner's unchanged.
 */
#include "platform/owner_only_files.h"

#include <sys/stat.h>

void MakeNewFilesOwnerOnly() { umask(S_IRWXG | S_IRWXO); }
