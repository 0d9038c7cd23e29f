#pragma once
// Where files are not durable when written (the browser keeps its files in
// memory and IndexedDB), this carries the latest writes to lasting storage at
// once. Call right after every write that must survive (the save store's).
// On the desktop the file system is durable and this does nothing.

namespace engine {

void SyncPersistentStorage();

}  // namespace engine
