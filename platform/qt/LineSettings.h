#pragma once

class QSerialPort;

namespace qlx {

/// Sets the charger's line on a port: 9600 baud, 8 data bits, no parity, 1 stop bit, no flow
/// control. On an open port a driver may refuse one of them (a pty can answer "Invalid
/// argument") and leave the line as usable as before, so that error is cleared.
void applyLineSettings(QSerialPort& port);

}  // namespace qlx
