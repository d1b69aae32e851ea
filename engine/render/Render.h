#pragma once
// engine/render: what the player sees — mesh renderers over built-in and loaded meshes, materials
// and per-renderer property blocks, blend shapes, particle systems, animators, cameras, the
// scene-wide look, and the backends that draw a prepared frame (GLES 3.0 / WebGL 2, and null).
//
// A host wires it like this:
//   GlBackend backend; backend.Initialize(error);     // after the window's context exists
//   SceneRenderer renderer(backend);
//   renderer.SetUiSource(...);                         // the interface's draw data, optional
//   loop.SetRenderer(&renderer);                       // drawn at the end of every frame

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePreparer.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
