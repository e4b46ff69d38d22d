#include "watch/watch_texts.h"

#include "base/gbk.h"

namespace umbra::texts {

namespace {

constexpr char kEmptyNumbers[] = "对不起,号码列表不能为空!";
constexpr char kBadRefreshTime[] = "[刷新时间]参数必须是有效数字!";
constexpr char kLoadFailedPrefix[] = "---远程数据加载失败----错误代码:";

}  // namespace

const std::string& EmptyNumbers() { return GbkOnce<kEmptyNumbers>(); }
const std::string& BadRefreshTime() { return GbkOnce<kBadRefreshTime>(); }
const std::string& LoadFailedPrefix() { return GbkOnce<kLoadFailedPrefix>(); }

}  // namespace umbra::texts
