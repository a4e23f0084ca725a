/*
 * Routes user actions on a control to the handler of that control, chosen by its id, with the
 * index passed on where controls form an array. Focus on a control without its own handler is
 * simply set, while key, leave and press actions without one are ignored. A press is checked
 * against the button's present state before it is routed.
 */
#include "shell/FrmMain.h"

namespace qlx {

void FrmMain::UserFocus(CtlId id) {
  switch (id.ctl) {
    case Ctl::Txt1:
      return Txt1_GotFocus(id.index);
    case Ctl::Txt2:
      return Txt2_GotFocus(id.index);
    case Ctl::Txt3:
      return Txt3_GotFocus(id.index);
    default:
      SetFocus(id);
      return;
  }
}

void FrmMain::UserKeyUp(CtlId id, int keyCode) {
  switch (id.ctl) {
    case Ctl::Txt1:
      return Txt1_KeyUp(id.index, keyCode);
    case Ctl::Txt2:
      return Txt2_KeyUp(id.index, keyCode);
    case Ctl::Txt3:
      return Txt3_KeyUp(id.index, keyCode);
    case Ctl::TxtGetDesc:
      return TxtGetDesc_KeyUp(keyCode);
    default:
      return;
  }
}

void FrmMain::UserLeave(CtlId id) {
  switch (id.ctl) {
    case Ctl::Txt1:
      return Txt1_LostFocus(id.index);
    case Ctl::Txt2:
      return Txt2_LostFocus(id.index);
    case Ctl::Txt3:
      return Txt3_LostFocus(id.index);
    case Ctl::TxtRow:
      return TxtRow_LostFocus(id.index);
    case Ctl::TxtGetDesc:
      return TxtGetDesc_LostFocus();
    default:
      return;
  }
}

void FrmMain::UserPress(CtlId id) {
  // A button that is disabled or hidden cannot be pressed.
  const Button* b = FindButton(c_, id);
  // An id that matches no button is dropped here too, before the index is used below.
  if (b == nullptr || !b->enabled || !b->visible) return;
  switch (id.ctl) {
    case Ctl::CmdOK:
      return CmdOK_Click();
    case Ctl::CmdOKPage: {
      // The order is the page order: index 0 runs CmdOK0_Click and index 4 runs CmdOK4_Click. A
      // new page needs its entry here, since the index must stay within the table.
      void (FrmMain::*const pages[])() = {&FrmMain::CmdOK0_Click, &FrmMain::CmdOK1_Click,
                                          &FrmMain::CmdOK2_Click, &FrmMain::CmdOK3_Click,
                                          &FrmMain::CmdOK4_Click};
      return (this->*pages[id.index])();
    }
    case Ctl::CmdGetOK:
      return CmdGetOK_Click(id.index);
    case Ctl::CmdGetSave:
      return CmdGetSave_Click();
    case Ctl::CmdGetOpen:
      return CmdGetOpen_Click();
    case Ctl::CmdPrint:
      return CmdPrint_Click();
    default:
      return;
  }
}

}  // namespace qlx
