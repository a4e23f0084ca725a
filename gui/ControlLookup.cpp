/*
 * Maps a control id to the matching field of a Controls object, with one switch per kind of
 * control. The id's ctl chooses the field; its index chooses an element of a control array through
 * At, or must be 0 for a control that stands alone, through Single. An id of another kind or an
 * index out of range gives null, so callers must test the result. The pointers lead into the
 * caller's Controls and are valid no longer than it is.
 */
#include "gui/ControlLookup.h"

namespace qlx::gui {

namespace {

// The size is cast to int so that the comparison stays signed. With four elements, index 3 gives
// the last one, while 4 and -1 give null.
template <typename Array>
auto* At(const Array& array, int index) {
  return index >= 0 && index < static_cast<int>(array.size()) ? &array[index] : nullptr;
}

// Refuses other indexes, so {TxtGetDesc, 1} does not pass for the one TxtGetDesc.
template <typename T>
const T* Single(const T& control, int index) {
  return index == 0 ? &control : nullptr;
}

}  // namespace

const TextField* FindTextField(const Controls& c, CtlId id) {
  switch (id.ctl) {
    case Ctl::Txt1:
      return At(c.Txt1, id.index);
    case Ctl::Txt2:
      return At(c.Txt2, id.index);
    case Ctl::Txt3:
      return At(c.Txt3, id.index);
    case Ctl::TxtGet:
      return At(c.TxtGet, id.index);
    case Ctl::TxtRow:
      return At(c.TxtRow, id.index);
    case Ctl::TxtGetDesc:
      return Single(c.TxtGetDesc, id.index);
    default:
      return nullptr;
  }
}

// The tab control is held as a ListBox too: its entries are the page titles and its index is the
// open page.
const ListBox* FindListBox(const Controls& c, CtlId id) {
  switch (id.ctl) {
    case Ctl::Tab1:
      return Single(c.Tab1, id.index);
    case Ctl::CboPort:
      return Single(c.CboPort, id.index);
    case Ctl::Cmb0NV:
      return Single(c.Cmb0NV, id.index);
    case Ctl::CmbPN:
      return Single(c.CmbPN, id.index);
    case Ctl::Cmb2Total:
      return Single(c.Cmb2Total, id.index);
    case Ctl::Cmb3Type:
      return At(c.Cmb3Type, id.index);
    default:
      return nullptr;
  }
}

const Label* FindLabel(const Controls& c, CtlId id) {
  switch (id.ctl) {
    case Ctl::Caption:
      return Single(c.Caption, id.index);
    case Ctl::Label0:
      return At(c.Label0, id.index);
    case Ctl::PortNotice:
      return Single(c.PortNotice, id.index);
    case Ctl::Label1:
      return Single(c.Label1, id.index);
    case Ctl::Image1:
      return Single(c.Image1, id.index);
    case Ctl::LabStage:
      return At(c.LabStage, id.index);
    case Ctl::LabNext:
      return At(c.LabNext, id.index);
    case Ctl::Lab0:
      return At(c.Lab0, id.index);
    case Ctl::LabDownDisp:
      return Single(c.LabDownDisp, id.index);
    case Ctl::LabTime:
      return Single(c.LabTime, id.index);
    default:
      return nullptr;
  }
}

const Button* FindButton(const Controls& c, CtlId id) {
  switch (id.ctl) {
    case Ctl::CmdOK:
      return Single(c.CmdOK, id.index);
    case Ctl::CmdGetOK:
      return At(c.CmdGetOK, id.index);
    case Ctl::CmdGetSave:
      return Single(c.CmdGetSave, id.index);
    case Ctl::CmdGetOpen:
      return Single(c.CmdGetOpen, id.index);
    case Ctl::CmdPrint:
      return Single(c.CmdPrint, id.index);
    default:
      return nullptr;
  }
}

}  // namespace qlx::gui
