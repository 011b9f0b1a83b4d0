#pragma once
// The runner's poses, one per state of its animator graph (RunnerAnimator.cpp), handed to the
// renderer's figure poses. Idle poses every state the table does not name.

namespace content {

// Before the renderer starts (RegisterRenderContent does it).
void RegisterRunnerPoses();

}  // namespace content
