#pragma once
// engine/platform: the window and its GLES context, pointer and key input, the screen's size,
// the clipboard, the platform query and haptics. The user data folder is engine/prefs' DataFolder.

#include "engine/platform/Clipboard.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/RuntimePlatform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
