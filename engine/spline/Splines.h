#pragma once
// Splines: the one header game code includes for paths — the Spline component and its curve.
#include "engine/spline/CatmullRomSpline.h"
#include "engine/spline/Spline.h"
