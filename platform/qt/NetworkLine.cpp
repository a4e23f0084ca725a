/*
 * Takes one TCP connection from Connecting through Negotiating to Open, or to Failed or Lost.
 * beginOpen starts it and returns; socket and timer signals carry it on, so it connects only while
 * the event loop runs. An RFC 2217 line opens when its telnet exchange reports Ready, a raw one
 * when the settle timer runs out. Incoming bytes go through takeIn, which decodes telnet and fills
 * received_ for readAll. Late signals are told apart by phase_, so it has to change before the
 * socket is aborted.
 */
#include "platform/qt/NetworkLine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <map>

#include "platform/qt/TelnetComPort.h"

namespace qlx {

namespace {

// A raw server has nothing to negotiate, so a refusal (one client at a time) comes as text and
// a close right after the connect; the line counts as open once that has had time to come:
// twice the connect's own round trip, within these bounds.
constexpr qint64 kSettleMinMilliseconds = 20;
constexpr qint64 kSettleMaxMilliseconds = 250;
// The most of a server's unasked text kept to name a refusal.
constexpr qsizetype kUnaskedKeep = 200;
// How soon a connect refused as "in use" is tried again, and the least time left in the bound
// that makes another try worth it.
constexpr int kRetryMilliseconds = 100;
// After the 100 ms pause a retry still has more than 200 ms to connect and settle.
constexpr int kRetryLeastLeftMilliseconds = 300;

// A host that let a connect time out is not asked again this soon: start-up's detection and
// the connection right after it would otherwise wait out the bound twice for one silent host.
constexpr qint64 kSilenceMemoryMilliseconds = 1000;

struct Silence {
  // Kept without the address, since fail puts that in front each time.
  std::string why;
  QElapsedTimer since;
};

// Per address text; the event loop's one thread is the only user.
std::map<std::string, Silence>& recentSilences() {
  static std::map<std::string, Silence> silences;
  return silences;
}

std::string connectFailure(QAbstractSocket::SocketError error, const QString& text) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
      return "connection refused";
    case QAbstractSocket::HostNotFoundError:
      return "host name not found";
    case QAbstractSocket::NetworkError:
      return "no route to host (" + text.toStdString() + ")";
    case QAbstractSocket::SocketTimeoutError:
      return "timed out";
    default:
      return text.toStdString();
  }
}

// Makes server text fit for a one-line message: outer white space goes, and each byte outside
// printable ASCII becomes a space, so "a\r\nb" turns into "a", two spaces and "b".
std::string printable(const QByteArray& text) {
  std::string out;
  for (const char c : text.trimmed()) {
    out += c >= ' ' && c <= '~' ? c : ' ';
  }
  return out;
}

}  // namespace

NetworkLine::NetworkLine(NetworkAddress address) : address_(std::move(address)) {
  deadline_.setSingleShot(true);
  settle_.setSingleShot(true);
  retry_.setSingleShot(true);
  QObject::connect(&retry_, &QTimer::timeout, &socket_, [this] {
    if (phase_ != Phase::Connecting) return;
    socket_.connectToHost(QString::fromStdString(address_.host), address_.port);
  });
  QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this] { connected(); });
  QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] { takeIn(); });
  QObject::connect(&socket_, &QTcpSocket::errorOccurred, &socket_,
                   [this](QAbstractSocket::SocketError e) { socketError(e); });
  QObject::connect(&socket_, &QTcpSocket::disconnected, &socket_, [this] {
    // Acts on an open line alone: once socketError has made it Lost, or close has made it Closed,
    // the signal that follows changes nothing.
    if (phase_ == Phase::Open) socketError(QAbstractSocket::RemoteHostClosedError);
  });
  QObject::connect(&deadline_, &QTimer::timeout, &socket_, [this] {
    if (settled()) return;
    // Set when an earlier try in this attempt was turned away; that reason outranks the timeout of
    // the retry after it.
    if (!inUse_.empty()) return fail(OpenError::Busy, inUse_);
    const char* why = phase_ == Phase::Negotiating && telnet_
                          ? "timed out: the server did not confirm 9600 8N1 (RFC 2217)"
                      : socket_.state() == QAbstractSocket::HostLookupState
                          ? "timed out looking up the host name"
                          : "timed out: no answer from the host";
    const std::string reason =
        std::string(why) + " within " + std::to_string(kConnectMilliseconds / 1000) + " s";
    // Only a timeout before the connection stands is remembered. A server that accepted and then
    // stalled in the telnet exchange is asked again next time.
    if (phase_ == Phase::Connecting) {
      Silence& silence = recentSilences()[address_.text()];
      silence.why = reason;
      silence.since.start();
    }
    fail(OpenError::Other, reason);
  });
  QObject::connect(&settle_, &QTimer::timeout, &socket_, [this] {
    if (phase_ != Phase::Negotiating) return;
    // The settle time passed without a close, which is all the success a raw line can show.
    deadline_.stop();
    phase_ = Phase::Open;
  });
}

NetworkLine::~NetworkLine() {
  // Nothing may call back into a line being destroyed.
  QObject::disconnect(&socket_, nullptr, nullptr, nullptr);
  socket_.abort();
}

void NetworkLine::beginOpen() {
  // Comes before the reset below, because closing an unfinished attempt writes a failure into
  // result_.
  close();
  result_ = OpenResult{};
  result_.device = address_.text();
  lost_.clear();
  unasked_.clear();
  inUse_.clear();
  asked_ = false;
  phase_ = Phase::Connecting;
  const auto silent = recentSilences().find(address_.text());
  if (silent != recentSilences().end()) {
    // After a timeout, a new attempt 400 ms later fails at once with the same reason; one 1000 ms
    // later drops the entry and connects.
    if (silent->second.since.elapsed() < kSilenceMemoryMilliseconds) {
      return fail(OpenError::Other, silent->second.why);
    }
    recentSilences().erase(silent);
  }
  connectClock_.start();
  // Runs on through any retries, so they share the one 2000 ms bound.
  deadline_.start(kConnectMilliseconds);
  socket_.connectToHost(QString::fromStdString(address_.host), address_.port);
}

OpenResult NetworkLine::open() {
  beginOpen();
  waitUntilSettled({this});
  return result_;
}

void NetworkLine::waitUntilSettled(const std::vector<NetworkLine*>& lines) {
  // False for an empty list, so the wait then returns without running any events.
  const auto pending = [&lines] {
    return std::any_of(lines.begin(), lines.end(), [](NetworkLine* l) { return !l->settled(); });
  };
  // Each line's own deadline timer ends this wait at the latest; until then the loop sleeps
  // in the system's event wait.
  while (pending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void NetworkLine::connected() {
  if (phase_ != Phase::Connecting) return;
  socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  phase_ = Phase::Negotiating;
  if (address_.protocol == NetworkProtocol::Rfc2217) {
    // Has to exist before the first read below, so that the server's first bytes go through the
    // telnet decoder.
    telnet_ = std::make_unique<TelnetComPort>();
    telnet_->start();
    flushTelnet();
  } else {
    // A connect that took 5 ms gives 10, raised to 20 ms; 60 ms gives 120 ms; 200 ms gives 400,
    // cut to 250 ms.
    settle_.start(static_cast<int>(
        std::clamp(2 * connectClock_.elapsed(), kSettleMinMilliseconds, kSettleMaxMilliseconds)));
  }
  takeIn();
}

void NetworkLine::takeIn() {
  if (!socket_.isOpen()) return;
  const QByteArray bytes = socket_.readAll();
  if (bytes.isEmpty()) return;
  QByteArray data = bytes;
  if (telnet_) {
    const auto d = telnet_->receive(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size()));
    data = QByteArray(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()));
    // Decoding may have queued replies; they are sent before the state is looked at, so the server
    // gets them even when this chunk settles the line.
    flushTelnet();
  }
  if (!asked_ && unasked_.size() < kUnaskedKeep) unasked_ += data.left(kUnaskedKeep);
  // What arrives before the line is open never reaches the reader; it serves only to explain a
  // refusal.
  if (phase_ == Phase::Open) received_ += data;
  if (phase_ != Phase::Negotiating || !telnet_) return;
  if (telnet_->state() == TelnetComPort::State::Ready) {
    deadline_.stop();
    phase_ = Phase::Open;
  } else if (telnet_->state() == TelnetComPort::State::Refused) {
    fail(OpenError::Other, telnet_->refusal());
  }
}

void NetworkLine::socketError(QAbstractSocket::SocketError error) {
  if (error == QAbstractSocket::RemoteHostClosedError) {
    // The server's last words may still sit in the socket when the close is reported. Reading them
    // can also settle the line, so phase_ is looked at only afterwards.
    takeIn();
    const bool inUse = unasked_.toLower().contains("in use");
    if (phase_ == Phase::Open) {
      phase_ = Phase::Lost;
      lost_ = address_.text() + ": " + closedByServer();
    } else if (inUse && !settled() && deadline_.remainingTime() > kRetryLeastLeftMilliseconds) {
      // Built before unasked_ is cleared, since the text is taken from there.
      inUse_ = closedByServer();
      unasked_.clear();
      telnet_.reset();
      settle_.stop();
      phase_ = Phase::Connecting;
      socket_.abort();
      retry_.start(kRetryMilliseconds);
    } else if (!settled()) {
      fail(inUse ? OpenError::Busy : OpenError::Other, closedByServer());
    }
    return;
  }
  if (phase_ == Phase::Open) {
    phase_ = Phase::Lost;
    lost_ = address_.text() + ": " + socket_.errorString().toStdString();
  } else if (!settled()) {
    fail(OpenError::Other, connectFailure(error, socket_.errorString()));
  }
}

std::string NetworkLine::closedByServer() const {
  const std::string said = printable(unasked_);
  if (said.empty()) return "the server closed the connection";
  if (unasked_.toLower().contains("in use")) {
    return "in use by another client (the server says \"" + said + "\")";
  }
  return "the server closed the connection, saying \"" + said + "\"";
}

void NetworkLine::fail(OpenError error, const std::string& why) {
  // Set ahead of the abort, so that signals the abort raises find the attempt settled.
  phase_ = Phase::Failed;
  retry_.stop();
  result_.error = error;
  result_.reason = address_.text() + ": " + why;
  deadline_.stop();
  settle_.stop();
  socket_.abort();
}

void NetworkLine::close() {
  deadline_.stop();
  settle_.stop();
  retry_.stop();
  // An attempt under way ends as Failed with its own reason, and an earlier failure keeps its
  // reason for trouble(). An open or lost line becomes Closed, which has no trouble to tell.
  if (!settled()) {
    phase_ = Phase::Failed;
    result_.error = OpenError::Other;
    result_.reason = address_.text() + ": closed before it connected";
  } else if (phase_ != Phase::Failed) {
    phase_ = Phase::Closed;
  }
  socket_.abort();
  telnet_.reset();
  received_.clear();
}

void NetworkLine::clearReceive() {
  // Pulls in what the socket still holds, so that this is discarded too; telnet bytes pass the
  // decoder on the way and keep its state in step.
  takeIn();
  received_.clear();
}

bool NetworkLine::write(const std::vector<std::uint8_t>& bytes) {
  if (phase_ != Phase::Open) return false;
  // From here on incoming text may be an answer, so it is no longer collected as a refusal.
  asked_ = true;
  if (telnet_) {
    telnet_->send(bytes);
    flushTelnet();
    return true;
  }
  const auto size = static_cast<qint64>(bytes.size());
  // A partly accepted write counts as failed.
  return socket_.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

int NetworkLine::waitingBytes() {
  // On a lost line the socket is left alone, but bytes received before the loss can still be
  // counted and read until close.
  if (phase_ == Phase::Open) takeIn();
  return static_cast<int>(received_.size());
}

std::vector<std::uint8_t> NetworkLine::readAll() {
  if (phase_ == Phase::Open) takeIn();
  std::vector<std::uint8_t> bytes(received_.begin(), received_.end());
  received_.clear();
  return bytes;
}

std::string NetworkLine::trouble() const {
  if (phase_ == Phase::Lost) return lost_;
  if (phase_ == Phase::Failed) return result_.reason;
  return {};
}

void NetworkLine::flushTelnet() {
  const auto out = telnet_->takeOutgoing();
  if (!out.empty()) {
    socket_.write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
  }
}

}  // namespace qlx
