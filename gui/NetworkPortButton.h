#pragma once

#include <QStringList>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace qlx {
class FrmMain;
}

namespace qlx::gui {

/// Places a device in the serial line's port map and gives its port number (nothing when all
/// are taken).
using PlaceDevice = std::function<std::optional<int>(const std::string& device)>;

/// "Add a network port…" beside the rescan button: asks for tcp://HOST:PORT or
/// rfc2217://HOST:PORT, remembers it between runs, lists it as the next free ComN and connects
/// there. Built after the port strip, whose rescan button it follows.
void addNetworkPortButton(QWidget* window, FrmMain& model, PlaceDevice place);

/// The network ports added in earlier runs, well formed, in the order they were added.
QStringList rememberedNetworkPorts();

}  // namespace qlx::gui
