#pragma once
// LayoutRebuilder: the layout pass. Top-down over a tree of elements: each element follows its
// parent's rectangle (RectTransform::SyncToParent), then a LayoutGroup on it sizes and places its
// children, then the children are visited. Sizes a group reads from its children (preferred sizes
// of texts, nested groups) are computed bottom-up on demand.
//
// The draw builder and the event system run the pass over every canvas before they read a
// rectangle, so game code only calls ForceRebuildLayoutImmediate when it needs a rectangle (or a
// child's position in a group) right after changing something, within the same frame.

namespace engine
{
class RectTransform;

class LayoutRebuilder
{
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};
} // namespace engine
