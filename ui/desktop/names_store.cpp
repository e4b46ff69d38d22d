#include "ui/desktop/names_store.h"

#include <QDir>
#include <cstdio>
#include <functional>

#include "base/files.h"
#include "base/gbk.h"
#include "names/names_edit.h"
#include "names/names_file.h"
#include "ui/form/gbk_text.h"

namespace umbra::ui {

NamesStore::NamesStore(std::optional<std::string> path, QObject* parent)
    : QObject(parent), path_(std::move(path)), book_(names::LoadNames(path_, stderr)) {}

QString NamesStore::NameOf(const QString& number) const {
  const std::string* name = book_.NameOfUtf8(number.toStdString());
  return name == nullptr ? QString() : QString::fromStdString(*name);
}

bool NamesStore::Notifies(const QString& number) const { return book_.Notifies(ToGbk(number)); }

QString NamesStore::SaveName(const QString& number, const QString& name) {
  return Saved([&](const std::string& path) { names::SaveName(path, number.toStdString(), name.toStdString()); });
}

QString NamesStore::SaveNotify(const QString& number, bool notify) {
  return Saved([&](const std::string& path) { names::SaveNotify(path, number.toStdString(), notify); });
}

QString NamesStore::Saved(const std::function<void(const std::string&)>& save) {
  if (!path_) return QStringLiteral("没有保存名单的文件夹");
  const QString shown = QDir::toNativeSeparators(QString::fromStdString(*path_));
  try {
    save(*path_);
  } catch (const FileError& error) {
    // The core's messages are GBK, whatever the locale.
    return QStringLiteral("无法保存 %1：%2").arg(shown, FromGbk(error.what()));
  } catch (const names::NamesEditError& error) {
    return QStringLiteral("无法保存 %1：%2").arg(shown, QString::fromUtf8(error.what()));
  }
  book_ = names::LoadNames(path_, stderr);
  emit Changed();
  return QString();
}

}  // namespace umbra::ui
