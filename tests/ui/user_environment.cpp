#include "tests/ui/user_environment.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <stdexcept>
#include <string>

namespace umbra::test {
namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
  }
}

}  // namespace

ScopedVariable::ScopedVariable(const char* name, const QByteArray& value)
    : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
  qputenv(name, value);
}

ScopedVariable::~ScopedVariable() {
  if (wasSet_) {
    qputenv(name_, saved_);
  } else {
    qunsetenv(name_);
  }
}

DesktopTextApplication::DesktopTextApplication(Kind kind) {
  if (!dir_.isValid()) throw std::runtime_error("cannot make a scratch folder: " + dir_.errorString().toStdString());
  const QString root = dir_.path();
  for (const char* folder : {"/config", "/data/applications", "/system"}) QDir().mkpath(root + folder);
  variables_.emplace_back("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
  variables_.emplace_back("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
  variables_.emplace_back("XDG_DATA_DIRS", QFile::encodeName(root + "/system"));
  if (kind == Kind::None) return;
  Write(root + "/config/mimeapps.list", "[Default Applications]\ntext/plain=umbrascope-test-editor.desktop\n");
  Write(root + "/data/applications/umbrascope-test-editor.desktop",
        QByteArray("[Desktop Entry]\nType=Application\nName=Editor\nExec=true %f\nTerminal=") +
            (kind == Kind::TerminalEditor ? "true" : "false") + "\n");
}

}  // namespace umbra::test
