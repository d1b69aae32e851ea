#pragma once
// The frame loop and time: the one header a host includes.
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
