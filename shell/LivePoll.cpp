/*
 * Presses the two read buttons first and only then copies the pages' values into one sample,
 * leaving the rating unset when no model code is known.
 */
#include "shell/LivePoll.h"

#include "shell/FrmMain.h"

namespace qlx {

LiveSample pollLive(FrmMain& window, std::string time) {
  window.form().userPress({Ctl::CmdGetOK, 0});
  window.form().userPress({Ctl::CmdGetOK, 1});
  LiveSample sample;
  sample.time = std::move(time);
  sample.runTimeMinutes = window.getData().runTimeMinutes();
  sample.readings = window.getData().readings();
  sample.modelCode = window.connection().ModelCode();
  if (!sample.modelCode.empty()) sample.rating = ratingSummary(window.controls().Label1.caption);
  return sample;
}

}  // namespace qlx
