#pragma once
// A number as the desktop shows it beside its person's name from the names
// file, in the notifications and the tray's tooltip alike.

#include <QByteArray>
#include <QString>

#include "names/name_book.h"

namespace umbra::ui {

// "张三（10001）", or the number alone where `book` (which may be null) has
// no name for it. `numberGbk` is the number's own bytes, `number` the same
// number as the window shows it.
QString NamedNumber(const names::NameBook* book, const QByteArray& numberGbk, const QString& number);

}  // namespace umbra::ui
