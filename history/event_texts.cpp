#include "history/event_texts.h"

#include "base/gbk.h"

namespace umbra::texts {

namespace {

constexpr char kWentOffline[] = "离线";
constexpr char kCameOnline[] = "在线!";
constexpr char kWentInvisible[] = "隐身中!";
constexpr char kCameOnlineAgain[] = "上线了!!!";

}  // namespace

const std::string& WentOffline() { return GbkOnce<kWentOffline>(); }
const std::string& CameOnline() { return GbkOnce<kCameOnline>(); }
const std::string& WentInvisible() { return GbkOnce<kWentInvisible>(); }
const std::string& CameOnlineAgain() { return GbkOnce<kCameOnlineAgain>(); }

}  // namespace umbra::texts
