#pragma once
// The one subsystem the level run drives that is not in the tree yet: the kill milestones and the
// bonus level (PersistentObjectiveManager). Until it is, every level is a normal one, a won
// level's kills are not registered anywhere and the bonus countdown runs its default 30 s.
#define VARNOCK_RUN_HAS_OBJECTIVES 0
