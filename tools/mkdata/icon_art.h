// tavro-mkdata: the program's icon art, shared by the icon formats.
#pragma once
#include <string>

// Draws the program's icon `size` pixels square into a PNG file at `path` (folders made).
void DrawIconPng(const std::string& path, int size);
