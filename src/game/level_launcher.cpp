/*
 * Launch hands the levelIndex field to Tools::LoadLevel as it stands.
 */
#include "game/level_launcher.h"

#include "game/tools.h"

void LevelLauncher::Launch() { Tools::LoadLevel(levelIndex); }
