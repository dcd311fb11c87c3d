// Files and folders the program creates are its user's alone: the club's members, payments and backups are
// nobody else's business on a shared computer.
#pragma once

// Sets the process's file-creation mask so that new files and folders get no group or other permissions.
// Call first in main, before anything is created.
void MakeNewFilesOwnerOnly();
