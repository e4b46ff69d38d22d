#pragma once
// The numbers a scan put in the online and the offline list, as the lists
// hold them (GBK bytes). A scan of ten thousand numbers fills the sets as it
// fills the lists; handing them on shares them rather than copying.

#include <QByteArray>
#include <QSet>

namespace umbra::ui {

struct ListedNumbers {
  QSet<QByteArray> online;
  QSet<QByteArray> offline;
};

}  // namespace umbra::ui
