#pragma once
// The terminal the console programs print their UTF-8 texts to.

namespace umbra {

// Makes the console show UTF-8 output as text: Windows' console otherwise
// reads it in the OEM code page (936 for Chinese). Nothing to do on POSIX,
// where the terminal's locale decides.
void UseUtf8Console();

}  // namespace umbra
