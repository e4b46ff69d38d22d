#pragma once
// The parts of the user's environment the windows read, set for as long as
// an object lives and put back as they were (unset where they were unset),
// so that a test that fails half-way leaves no setting to the next one.

#include <QByteArray>
#include <QTemporaryDir>
#include <deque>

namespace umbra::test {

// One environment variable set to `value` for the object's life.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const QByteArray& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  QByteArray saved_;
  bool wasSet_;
};

// A desktop whose default application for plain text is a windowed editor,
// one that runs in a terminal, or none at all, for the object's life: the
// desktop's configuration and application folders point at a scratch folder
// that says so.
class DesktopTextApplication {
 public:
  enum class Kind { None, WindowedEditor, TerminalEditor };
  explicit DesktopTextApplication(Kind kind);
  DesktopTextApplication(const DesktopTextApplication&) = delete;
  DesktopTextApplication& operator=(const DesktopTextApplication&) = delete;

 private:
  QTemporaryDir dir_;
  std::deque<ScopedVariable> variables_;  // a deque: they stay where they are made
};

}  // namespace umbra::test
