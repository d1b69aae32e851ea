#pragma once
// The interface toolkit: the one header game code includes for screen-space interfaces.
//
// A screen is a tree of elements under a root Canvas. Every element has a RectTransform (placed by
// anchors, pivot, size delta and anchored position in canvas units) beside its Transform; the
// canvas scales a 1080 x 1920 portrait reference layout to the screen. Graphics (Image, Text)
// draw; Button, EventTrigger and any IPointer…Handler component take presses routed by the
// EventSystem; CanvasGroup fades and gates subtrees; layout groups stack children.
//
// Screen coordinates everywhere in this module — pointer positions, world positions of elements,
// UiDrawData vertices — are pixels with the origin at the bottom-left corner, y up.
//
// Each frame the host:
//   Screen::SetSize(framebuffer size);                 // engine/platform: the canvases follow it
//   eventSystem.PointerDown / PointerMove / PointerUp;  // from the platform's pointer, before Tick
//   loop.Tick(dt);
//   builder.Build(scene, drawData);                     // then the renderer draws drawData
//
// Building a tree in code:
//   auto* canvasGo = GameObject::Create("Canvas");
//   canvasGo->AddComponent<Canvas>();
//   auto* root = canvasGo->GetComponent<RectTransform>();
//   RectTransform* play = RectTransform::Create("Play", root);
//   play->SetSizeDelta({400, 160});
//   play->gameObject()->AddComponent<Image>()->color = {0.2f, 0.5f, 1.0f, 1.0f};
//   play->gameObject()->AddComponent<Button>()->onClick.Add(this, &Menu::OnPlay);

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawBuilder.h"
#include "engine/ui/UiDrawData.h"
#include "engine/ui/UiMeshWriter.h"
#include "engine/ui/UiTextureRegistry.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/VerticalLayoutGroup.h"
