#pragma once
// The subsystems the level run drives that join the tree one by one. Each switch turns on the
// calls into one subsystem once it is built; until then those calls are left out and the run
// goes on without that subsystem (no level is laid out without the generator, for instance).
#define VARNOCK_RUN_HAS_LEVEL 1      // LevelGenerator, LevelChunk, LevelDesignChunk, StepBase
#define VARNOCK_RUN_HAS_OPPONENTS 1  // OpponentController
#define VARNOCK_RUN_HAS_TRANSPORT 1  // PlayerTransporter, RunnerMotion, StaticSpawner, PlayerLine, RunnerEndLine
#define VARNOCK_RUN_HAS_EFFECTORS 1  // EffectorsController, BonusLevelChest
#define VARNOCK_RUN_HAS_OBJECTIVES 0 // PersistentObjectiveManager
#define VARNOCK_RUN_HAS_FEVER 1      // PlayerFever, ChargedUnitsVisual, Multiplier, RandomMultiplier
#define VARNOCK_RUN_HAS_SERVICES 1   // Quenby
