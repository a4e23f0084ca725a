/*
 * Puts a port on fixed 9600 8N1 settings, then clears the error state last, after every setter has
 * run.
 */
#include "platform/qt/LineSettings.h"

#include <QSerialPort>

namespace qlx {

void applyLineSettings(QSerialPort& port) {
  port.setBaudRate(QSerialPort::Baud9600);
  port.setDataBits(QSerialPort::Data8);
  port.setParity(QSerialPort::NoParity);
  port.setStopBits(QSerialPort::OneStop);
  port.setFlowControl(QSerialPort::NoFlowControl);
  port.clearError();
}

}  // namespace qlx
