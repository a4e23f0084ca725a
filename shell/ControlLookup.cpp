/*
 * Finds a control from its id, which is a kind and an index. Each Find function switches on the
 * kind and uses At for an array of controls or Single for a lone one, so a wrong index gives null
 * just as a kind of another group does. The pointers lead into the caller's Controls, so changes
 * made through them take effect there.
 */
#include "shell/ControlLookup.h"

namespace qlx {

namespace {

// For an array of 3, indexes 0 to 2 give an element, while -1 and 3 give null. The size is cast to
// int so that the comparison is signed.
template <typename Array>
auto* At(Array& array, int index) {
  return index >= 0 && index < static_cast<int>(array.size()) ? &array[index] : nullptr;
}

// A lone control answers to index 0 only, so an id with a stray index does not reach it.
template <typename Control>
Control* Single(Control& control, int index) {
  return index == 0 ? &control : nullptr;
}

}  // namespace

TextField* FindTextField(Controls& c, CtlId id) {
  switch (id.ctl) {
    case Ctl::Txt0:
      // Index 0 is refused before the array is looked at, unlike in the other arrays: no text
      // field goes by that id.
      return id.index == 0 ? nullptr : At(c.Txt0, id.index);
    case Ctl::Txt1:
      return At(c.Txt1, id.index);
    case Ctl::Txt2:
      return At(c.Txt2, id.index);
    case Ctl::Txt3:
      return At(c.Txt3, id.index);
    case Ctl::Txt4:
      return At(c.Txt4, id.index);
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

ListBox* FindListBox(Controls& c, CtlId id) {
  switch (id.ctl) {
    case Ctl::Tab1:
      return Single(c.Tab1, id.index);
    case Ctl::CboPort:
      return Single(c.CboPort, id.index);
    case Ctl::CmbLang:
      return Single(c.CmbLang, id.index);
    case Ctl::Cmb0NV:
      return Single(c.Cmb0NV, id.index);
    case Ctl::CmbPN:
      return Single(c.CmbPN, id.index);
    case Ctl::Cmb2Total:
      return Single(c.Cmb2Total, id.index);
    case Ctl::Cmb3Type:
      return At(c.Cmb3Type, id.index);
    case Ctl::Cmb4Type:
      return At(c.Cmb4Type, id.index);
    case Ctl::Cmb4SN:
      return At(c.Cmb4SN, id.index);
    default:
      return nullptr;
  }
}

Label* FindLabel(Controls& c, CtlId id) {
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
      // Image1 is handled as a label here, so code that works on labels reaches it too.
      return Single(c.Image1, id.index);
    case Ctl::LabStage:
      return At(c.LabStage, id.index);
    case Ctl::LabNext:
      return At(c.LabNext, id.index);
    case Ctl::LabAny:
      return At(c.LabAny, id.index);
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

Button* FindButton(Controls& c, CtlId id) {
  switch (id.ctl) {
    case Ctl::CmdOK:
      return Single(c.CmdOK, id.index);
    // CmdOK and CmdOKPage are separate kinds: the first is one button, the second an array chosen
    // by index.
    case Ctl::CmdOKPage:
      return At(c.CmdOKPage, id.index);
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

// The cast selects the overload above; without it this function would call itself forever. The
// lookup changes nothing, and the result is const again for the caller.
const TextField* FindTextField(const Controls& c, CtlId id) {
  return FindTextField(const_cast<Controls&>(c), id);
}
const ListBox* FindListBox(const Controls& c, CtlId id) {
  return FindListBox(const_cast<Controls&>(c), id);
}
const Label* FindLabel(const Controls& c, CtlId id) {
  return FindLabel(const_cast<Controls&>(c), id);
}
const Button* FindButton(const Controls& c, CtlId id) {
  return FindButton(const_cast<Controls&>(c), id);
}

}  // namespace qlx
