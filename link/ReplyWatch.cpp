#include "link/ReplyWatch.h"

#include "link/FutComm.h"
#include "link/ReplyLength.h"

namespace qlx {

ReplyWatch::ReplyWatch(std::vector<std::uint8_t> request, bool fast, double started, LineKind line)
    : request_(std::move(request)),
      fast_(fast),
      started_(started),
      quietFromLastByte_(line == LineKind::Network) {}

bool ReplyWatch::poll(int waiting, const TakeBytes& take, double now) {
  // The bytes are taken off the line as they come: a line that closes or fails after the
  // reply arrived loses nothing of it, and fast exchanges see whether the reply is complete.
  // They count as waiting bytes for the quiet polls all the same.
  const int seen = static_cast<int>(reply_.size()) + waiting;
  if (seen > highWater_) {
    highWater_ = seen;
    if (quietFromLastByte_) idle_ = 1;
    const auto more = take();
    reply_.insert(reply_.end(), more.begin(), more.end());
    if (fast_ && isCompleteReply(request_, reply_)) return true;
  } else {
    ++idle_;
  }
  if (idle_ > ChargerLink::kIdleLimitPolls) return true;
  return static_cast<std::size_t>(highWater_) >= ChargerLink::kMaxReplyBytes ||
         now - started_ >= ChargerLink::kMaxExchangeSeconds;
}

std::vector<std::uint8_t> ReplyWatch::finish(const TakeBytes& take) {
  const auto rest = take();
  reply_.insert(reply_.end(), rest.begin(), rest.end());
  if (reply_.size() > ChargerLink::kMaxReplyBytes) reply_.resize(ChargerLink::kMaxReplyBytes);
  return std::move(reply_);
}

}  // namespace qlx
