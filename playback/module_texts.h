// The texts the host shows for this module; constant data, valid while the library is loaded.
#pragma once

extern const char kModuleId[];
extern const char kDisplayName[];
extern const char kAboutText[];
