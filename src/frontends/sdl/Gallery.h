#pragma once
// A look at the whole art set: every sprite of the sprite folder on a grid
// over the canvas, fitted to its cell, with its name underneath. Used by the
// game's --gallery option and for checking the art in screenshots.

#include <filesystem>

namespace engine {

class World;

// Fills `w` with one object per sprite and a canvas of labels. `spriteDir` empty: the
// asset folder's sprites. Throws std::runtime_error when the folder or a file cannot be read.
void BuildGallery(World& w, const std::filesystem::path& spriteDir = {});

}  // namespace engine
