// The one list of what the program is made of (builtin_lists.cpp): every format handler, texture
// shader and mouse tool. The registries belong to their subsystems and know nothing of the shell;
// the shell hands them these lists before anything uses a registry: FerrowApp's start-up, the
// test program, the benchmarks and the help-page writer each call InstallBuiltinLists first.
#pragma once

namespace FileOperations {
class FileTypeManager;
// Registers the built-in handlers in the order of the Open and Save As lists.
void RegisterBuiltinHandlers(FileTypeManager& manager);
}  // namespace FileOperations

class TextureShaderRegistry;
// Adds the built-in shaders in the Texture menu's order; false when one is missing.
bool RegisterBuiltinShaders(TextureShaderRegistry& registry);

namespace MouseTool {
class MouseToolManager;
// Registers the factory of every tool the program has, in the order of the tool table.
void RegisterAllToolFactories(MouseToolManager& manager);
}  // namespace MouseTool

// Hands the three lists to their registries; every registry made from then on is filled from its
// list. Calling it again changes nothing.
void InstallBuiltinLists();
