// The renderer's kinds of component that are alive (mesh renderers, lights, fogs, cameras, particle
// emitters, batches, terrains) are in the engine's live lists (live_lists.hpp), which they join and
// leave from their ready and detached hooks, so that neither a frame nor Camera::main walks the
// scene to find them.
#pragma once
#include "engine/core/live_lists.hpp"
