#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qlx {

/// The hexadecimal text of the byte at a frame offset (characters 2k+1 and 2k+2, 1-based);
/// empty or one character when the text ends before it.
std::string_view frameByte(std::string_view hex, std::size_t offset);
/// The characters from..to (1-based, inclusive) as far as the text reaches.
std::string_view frameChars(std::string_view hex, std::size_t from, std::size_t to);
/// True when the text is one complete frame: start 0x85, length L, command, L - 2 data bytes,
/// the checksum (low byte of length + command + data) and the end byte 0x0D, nothing more.
bool isWellFormedFrame(std::string_view hex);
/// True when the text is a well-formed run-time reply: command 0x67 with four data bytes.
bool isRunTimeReply(std::string_view hex);
/// True when the text is one whole frame by its framing alone: start 0x85, a length byte L
/// that the frame's size agrees with (L + 3 bytes) and the end byte 0x0D. The checksum is not
/// looked at: chargers are not held to it.
bool isFramed(std::string_view hex);
/// The command byte of a frame (byte 2), or -1 when the text ends before it.
int frameCommand(std::string_view hex);
/// The block request for the log record places first..last (0x78).
std::string logBlockRequest(int first, int last);

}  // namespace qlx
