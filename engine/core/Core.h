#pragma once
// The object model: the one header game code includes for objects, components, transforms,
// scenes, references, layers and logging.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Types.h"
