#pragma once
// The math module's one public header: vector, quaternion and colour types, rotations, scalar and
// vector helpers, curves, the shared random generator and Perlin noise.
//
// Convention everywhere: Y up, Z forward, X right, left-handed, angles in degrees.

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/math/Perlin.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Types.h"
#include "engine/math/VectorMath.h"
