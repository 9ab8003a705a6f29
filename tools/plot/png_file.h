// A picture drawn with cairo, written as a PNG file.
#pragma once

#include <cairo.h>

#include <string>

// False, with the reason in error, when the file cannot be written.
bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error);
