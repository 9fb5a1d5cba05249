#pragma once
// The one Dear ImGui context behind the debug GUI, and the flag the controls check.
namespace DebugGui::Detail {

// True while the drawers' OnGUI runs.
bool InFrame();

}  // namespace DebugGui::Detail
