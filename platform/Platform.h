#pragma once

namespace qlx {

class Calendar;
class Dialogs;
class EventPump;
class Files;
class LogArchive;
class PortProbe;
class Printer;
class ProfileFiles;
class SerialLink;
class Surface;
class TextFiles;

/// Everything the window model uses of the system, handed to it once when it is made.
struct Platform {
  SerialLink& serial;
  EventPump& pump;
  Dialogs& dialogs;
  /// The program folder: the remembered language and the language files.
  Files& files;
  /// The CSV log files the user names.
  TextFiles& textFiles;
  Calendar& calendar;
  /// The chart surface; without one the chart is drawn nowhere.
  Surface* chartSurface = nullptr;
  /// The printer "Print" prints on; without one printing says that there is none.
  Printer* printer = nullptr;
  /// Profile files and the copies kept before every write; without them nothing is written.
  ProfileFiles* profileFiles = nullptr;
  /// Several ports open at once, so start-up asks every listed port together; without it
  /// start-up asks them one after the other on `serial`.
  PortProbe* portProbe = nullptr;
  /// The archive every download is merged into; without it nothing is archived.
  LogArchive* archive = nullptr;
};

}  // namespace qlx
