// pelqserver: the resident server over a work folder.
//
//   pelqserver FOLDER/ x   serves FOLDER/ (the second argument is ignored)
//   pelqserver             serves the root folder
//
// A client writes commands into FOLDER/Cas.txt and sets the named event
// "PelqRunning"; the server answers in FOLDER/Out.txt and resets the event.
// SIGINT or SIGUSR1 (pelq-send --interrupt) stops the running input with the
// error "Stopped by Ctrl-C" and ends its cycle there; the server serves on.
// SIGTERM does the same and ends the server after that cycle.
#include "platform/heap.h"
#include "session/server_loop.h"

int main(int argc, char** argv) {
  zarn::heap_prefer_huge_pages();
  return zarn::server_main(argc, argv);
}
