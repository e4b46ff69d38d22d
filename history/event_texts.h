#pragma once
// The texts a history line is made of, as the GBK bytes the files carry:
// the watch writes them, the history reader recognises them. Written here in
// UTF-8 for reading.

#include <string>

namespace umbra::texts {

// Event texts for a changed state code, before and after the first
// successful scan of a watch.
const std::string& WentOffline();         // "离线"
const std::string& CameOnline();          // "在线!"
const std::string& WentInvisible();       // "隐身中!"
const std::string& CameOnlineAgain();     // "上线了!!!"

// Between the date-time text and the rest of a change or history line.
inline constexpr char kLineSeparator[] = "-----";

}  // namespace umbra::texts
