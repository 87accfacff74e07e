// Hands the live simulator to the application object: the video jobs of its
// first-time initialisation and every screen that starts.
#pragma once

/// Fills the shell's simulator hook with the live ZorvikSimulator; before the first scene loads.
void InstallSimulatorHandOver();
