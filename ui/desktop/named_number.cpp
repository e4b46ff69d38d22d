#include "ui/desktop/named_number.h"

#include <string>
#include <string_view>

namespace umbra::ui {

QString NamedNumber(const names::NameBook* book, const QByteArray& numberGbk, const QString& number) {
  const std::string* name =
      book == nullptr ? nullptr
                      : book->NameOf(std::string_view(numberGbk.constData(), static_cast<std::size_t>(numberGbk.size())));
  if (name == nullptr) return number;
  return QStringLiteral("%1（%2）").arg(QString::fromStdString(*name), number);
}

}  // namespace umbra::ui
