// libsndfile writes the fmt chunk of float data in 16 bytes (WAVE) or as
// WAVE_FORMAT_EXTENSIBLE (RF64). Readers expect any format other than integer PCM to
// carry the 18-byte form that ends in an extension size, and sox warns on both others,
// so the writer rewrites the chunk in place once libsndfile is done with the header.
#pragma once

#include <string>

// Rewrites the fmt chunk of float data in a header (the file's bytes up to the data
// chunk's size at least) as 18 bytes with an extension of 0 bytes, keeping every later
// byte where it was: the 2 bytes come out of libsndfile's padding chunk, and what an
// extensible chunk no longer needs becomes padding. False, the header unchanged, when it
// holds no fmt chunk of float data in one of the two forms, or no padding to take from.
bool giveFloatFmtItsExtensionSize(std::string& header);

// libsndfile writes a PEAK chunk into RF64 float files even when told not to: in a
// stream it is sent before any peak is known and claims silence, and a file would then
// differ from the stream. The chunk becomes padding of its size, every later byte kept
// in place. False, the header unchanged, when it holds none.
bool turnPeakChunkIntoPadding(std::string& header);
