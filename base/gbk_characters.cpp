#include "base/gbk_characters.h"

namespace umbra {

bool GbkCharacterStarts::StartsAfterLeadBytes(const char* at) {
  const char* run = at;
  while (run != countedFrom_ && IsLeadByte(static_cast<unsigned char>(run[-1]))) --run;
  const std::size_t leadBytes =
      static_cast<std::size_t>(at - run) + (run == countedFrom_ ? leadBytesBeforeCounted_ : 0);
  countedFrom_ = at;
  leadBytesBeforeCounted_ = leadBytes;
  return leadBytes % 2 == 0;
}

}  // namespace umbra
