#pragma once
// The preferences module's one public header: the user data folder, the durable file reads and
// writes, the durable integer store and the PlayerPrefs facade the game uses.

#include "engine/prefs/DataFolder.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Preferences.h"
