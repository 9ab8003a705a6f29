/*
 * Decodes text one UTF-8 sequence at a time and decides for each whether it stands or is written
 * as \xHH. Both public functions step through the text with sequenceAt, whose 0 marks a byte that
 * begins no valid sequence; control and escape need a length it has already checked.
 */
#include "printable_text.h"

#include <cstdint>
#include <cstdio>

namespace {

// The length of the UTF-8 sequence at `at`, 0 when the bytes there are not one.
size_t sequenceAt(const std::string& text, size_t at) {
  const auto lead = static_cast<uint8_t>(text[at]);
  size_t length = 0;
  uint32_t lowest = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  // Keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // A code below `lowest` is an overlong form: C0 AF decodes to 0x2F, under 0x80, and is refused.
  return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

// C0 and C1 controls and DEL move the cursor or change the terminal rather than print.
bool control(const std::string& text, size_t at, size_t length) {
  const auto lead = static_cast<uint8_t>(text[at]);
  if (length == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080 to U+009F are encoded as C2 80 to C2 9F.
  return length == 2 && lead == 0xC2 && static_cast<uint8_t>(text[at + 1]) < 0xA0;
}

void escape(std::string& out, const std::string& text, size_t at, size_t length) {
  for (size_t i = at; i < at + length; ++i) {
    // Four characters, as in \x1B, and the terminating NUL.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<uint8_t>(text[i]));
    out += hex;
  }
}

}  // namespace

std::string printableText(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const size_t length = sequenceAt(text, at);
    if (length == 0) {
      escape(out, text, at, 1);
      // One byte only, so that a valid sequence right after a stray byte is still found.
      ++at;
      continue;
    }
    if (control(text, at, length)) {
      escape(out, text, at, length);
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  return out;
}

std::string jsonText(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = sequenceAt(text, at);
    if (length == 0) return printableText(text);
    at += length;
  }
  return text;
}
