#pragma once

// SIGINT and SIGTERM end the event loop like the Quit action, so a program
// stopped from a terminal or a service manager still stores its settings
// and stops its workers. Call once, after the application object exists.
void installQuitOnSignal();
