#pragma once
// Named moments of the start-up, for finding where its time goes: in the browser a
// performance mark the page can read (performance.getEntriesByType("mark")), on the desktop
// a debug line with the milliseconds since the log was first used (the first mark at the
// latest).

namespace engine {

void MarkStartup(const char* name);

}  // namespace engine
