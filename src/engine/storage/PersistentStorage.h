#pragma once
// Where files are not durable when written (the browser keeps its files in
// memory and IndexedDB), this carries the latest writes to lasting storage at
// once. Call right after every write that must survive (the save store's).
// On the desktop the file system is durable and this does nothing.

#include <string>

namespace engine {

void SyncPersistentStorage();

// False while stored files are still being read in the background (the browser reads what a
// start needs first, the rest after the first frame): work that could use them waits. On the
// desktop always true.
bool StoredFilesReady();

// Why the latest writes could not be carried to lasting storage, for the player (the browser's
// storage full or gone); empty while they are, and always on the desktop.
std::string LastingStorageTrouble();

// The first frame is shown: the browser reads the rest of the stored files now.
void StartupDone();

}  // namespace engine
