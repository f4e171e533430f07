// Writes 24-bit RGB pictures as PNG files (stored deflate blocks: no zlib).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// rgb: width*height*3 bytes, rows top to bottom.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
