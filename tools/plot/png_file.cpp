#include "png_file.h"

#include "descriptor_stream.h"

// Through a stream of our own, which keeps the system's reason when a write fails (a full
// disk): cairo's own file writing tells only that one did.
bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error) {
  DescriptorStream png;
  if (!png.open(path, error)) return false;
  const cairo_status_t status = cairo_surface_write_to_png_stream(
      surface,
      [](void* out, const unsigned char* bytes, unsigned int length) {
        auto& stream = *static_cast<DescriptorStream*>(out);
        stream.write(reinterpret_cast<const char*>(bytes), length);
        return stream ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
      },
      &png);
  if (!png.close(error)) return false;
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return false;
  }
  return true;
}
