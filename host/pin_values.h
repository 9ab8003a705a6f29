// How a host turns a pin's text (its default, or a value set later) into what the
// module's variable for the pin holds.
#pragma once

#include <cstdint>
#include <string>

// Audio defaults are written in volts; the signal carries a tenth of them.
float signalFromVolts(const std::string& text);

// A list value names its item by position ("1") or by the item itself ("On"); anything
// else chooses the first item.
int16_t listIndexFromText(const std::string& text, const std::string& items);

// Writes a control pin's variable as its datatype says. A text pin gets the address of
// ownedText, which the caller keeps alive and unchanged while the module may read it.
// False for datatypes that carry no control value (audio, or ones this host doesn't know).
bool writeControlVariable(void* variable, int32_t datatype, const std::string& text,
                          const std::string& items, std::string& ownedText);
