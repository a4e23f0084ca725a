#pragma once

#include <string>
#include <vector>

namespace qlx {

/// Colours the window model uses; the faces render the system ones in their own way.
enum class Colour {
  ButtonText,        ///< the platform's colour for text on buttons (normal field text)
  WindowBackground,  ///< the platform's colour for window backgrounds
  FieldBackground,   ///< the normal background of an entry field (that of the list CmbPN)
  Red,               ///< #FF0000: a wrong entry, a warning, "No Connection"
  DarkGreen,         ///< #008000: "Connection OK"
  Black,             ///< #000000
};

/// A text field of the window toolkit.
struct TextField {
  std::string text;
  bool enabled = true;
  bool visible = true;
  Colour fore = Colour::ButtonText;
  Colour back = Colour::FieldBackground;
  int selStart = 0;
  int selLength = 0;
};

/// A selection list; index -1 means no entry is selected.
struct ListBox {
  std::vector<std::string> entries;
  int index = -1;
  bool enabled = true;
  bool visible = true;
  Colour fore = Colour::ButtonText;
  Colour back = Colour::FieldBackground;
  /// The text of the selected entry, or the empty text.
  std::string text() const {
    return index >= 0 && index < static_cast<int>(entries.size()) ? entries[index] : std::string{};
  }
};

/// A label with a caption.
struct Label {
  std::string caption;
  Colour colour = Colour::ButtonText;
  bool visible = true;
};

/// A check box: a setting that is on or off.
struct CheckBox {
  std::string caption;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
};

/// A push button.
struct Button {
  std::string caption;
  bool enabled = true;
  bool visible = true;
};

}  // namespace qlx
