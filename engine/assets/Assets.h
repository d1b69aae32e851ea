#pragma once
// Content: data assets, prefabs and the scene, read from JSON and checked on load.
//
//   Asset.h          the base of data assets (Clone for a private copy)
//   TypeBuilder.h    registering a type's fields, base and checks (VARNOCK_FIELDS, VARNOCK_REGISTER_*)
//   FieldReaders.h   how each field type is written in JSON
//   AssetDatabase.h  loading a content folder, prefabs, building the scene
//   Resources.h      lookup by name for the game
//   ContentFault.h   the faults loading reports

#include "engine/assets/Asset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFault.h"
#include "engine/assets/FieldReaders.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/assets/TypeRegistry.h"
