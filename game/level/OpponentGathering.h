#pragma once
// The opponent spawners (Opponent, game/opponents) under a chunk, found without this library
// depending on the opponents' one: the opponents build on the level's pieces, not the reverse. The
// type is looked up by its registered content name, "Opponent"; a program that does not hold it
// (a test of the level alone) finds none.

#include <vector>

namespace engine
{
class GameObject;
}
class Opponent;

namespace LevelOpponents
{
// Every Opponent component on `root` and its active descendants, in hierarchy order (parents
// before children, children in order), into `out` (cleared first).
void Gather(const engine::GameObject& root, std::vector<Opponent*>& out);
} // namespace LevelOpponents
