#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace qlx {

/// The kinds of file the dialogs choose, each remembering its own folder.
enum class FileKind { Logs, Pdfs, Profiles };

/// The folder a file dialog for this kind starts in: the one a file of the kind was last
/// chosen in, while it exists, else the user's documents folder.
QString startFolder(FileKind kind = FileKind::Logs);
/// Remembers the folder of a chosen file for the next dialog of its kind, from one run to
/// the next.
void rememberFolder(const QString& chosenFile, FileKind kind = FileKind::Logs);

/// Message boxes, CSV file dialogs and the busy pointer of the Qt window.
class QtDialogs : public Dialogs {
 public:
  QtDialogs() = default;
  /// Restores the normal pointer if a busy pointer is still shown.
  ~QtDialogs() override;

  QtDialogs(const QtDialogs&) = delete;
  QtDialogs& operator=(const QtDialogs&) = delete;

  /// Makes the dialogs children of this window (centred on it, modal to it).
  void setParentWindow(QWidget* window) { parent_ = window; }

  /// A message box with one OK button and the information icon.
  void message(const std::string& text) override;
  /// A message box with one OK button and the warning icon.
  void warning(const std::string& text) override;
  /// A message box with one OK button and the information icon.
  void note(const std::string& text) override;
  /// A message box with the warning icon, a button for the action (its first letter its key)
  /// and OK, which is the default; true when the action was chosen.
  bool offer(const std::string& text, const std::string& action) override;
  /// A message box with Yes and No; true for Yes.
  bool ask(const std::string& text) override;
  /// The save dialog for a CSV file, in startFolder(); the caller asks before overwriting.
  /// Empty when cancelled.
  std::string saveFileName(const std::string& suggestedName) override;
  LogSaveChoice saveLogFileName(const std::string& suggestedName) override;
  /// The open dialog for a CSV file, in startFolder(); empty when cancelled.
  std::string openFileName() override;
  /// The save dialog for a profile file, in the profiles' folder; it asks itself before
  /// replacing a file. Empty when cancelled.
  std::string saveProfileFileName(const std::string& suggestedName) override;
  /// The open dialog for a profile file, in the profiles' folder; empty when cancelled.
  std::string openProfileFileName() override;
  /// Shows the busy pointer or the normal one; calls are balanced, extra normals are ignored.
  void setBusy(bool busy) override;

  /// While held (holds nest), a box with only OK does not come up at once but when the
  /// window is back in its event loop, after the keys already typed: a box raised by leaving
  /// a field takes none of the keys typed for the next one, which reach that field. The same
  /// text waiting twice comes up once. A question never waits: its answer is needed.
  void holdBoxes() { ++held_; }
  void releaseBoxes();

 private:
  struct Box {
    bool warning = false;
    std::string text;
  };
  void show(const Box& box);
  /// Shows every box that waited, in order.
  void showWaiting();

  QPointer<QWidget> parent_;
  int busyDepth_ = 0;
  int held_ = 0;
  std::vector<Box> waiting_;
  bool showScheduled_ = false;
  /// Ends a scheduled showing with the dialogs.
  QObject scheduler_;
};

}  // namespace qlx
