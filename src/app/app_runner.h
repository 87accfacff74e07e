// Runs the game for the command line: prepares the data folder, the log and
// the preference store, builds the world with every module's components, loads
// the first scene and steps frames until the run ends.
#pragma once

#include "app/command_line.h"

/// The process exit code: 0 done, 1 a run-time failure.
int RunApp(const Options& options);
