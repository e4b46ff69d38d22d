#pragma once
// The watch's own texts, as the GBK bytes the event log and the message
// boxes carry, and (from the history layer) the texts of a history line.
// Written here in UTF-8 for reading.

#include <string>

#include "history/event_texts.h"

namespace umbra::texts {

// Input messages, shown in the plain message box.
const std::string& EmptyNumbers();        // "对不起,号码列表不能为空!"
const std::string& BadRefreshTime();      // "[刷新时间]参数必须是有效数字!"

// Starts the event-log line of a failed scan, before the error's message.
const std::string& LoadFailedPrefix();    // "---远程数据加载失败----错误代码:"

}  // namespace umbra::texts
