// DesignIntf.h - the form designer's side of the components: palette pages and the
// classes registered on them, components made by class name, and the property tables
// of the library's own classes, whose properties components publish.
//
//   namespace Tybutton {
//   void Register() {
//       TComponentClass classes[1] = {ClassInfoOf<TyButton>()};
//       RegisterComponents("TyComponents", classes, 0);
//   }
//   }  // namespace Tybutton
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

#include <vector>

using TComponentClass = const TClassInfo*;

// A class name that no registered class has ("Class TFoo not found").
class EClassNotFound : public Exception {
public:
    using Exception::Exception;
};

// Registers classes[0] to classes[highIndex] on the palette page (made at its first
// use), each also as a class made by name. Registering a class again changes nothing;
// another class of a registered name raises Exception.
void RegisterComponents(const AnsiString& page, const TComponentClass* classes, int highIndex);
// Registers a class made or found by name but shown on no page.
void RegisterClass(TComponentClass cls);

// The pages in the order of their first registration, and each page's classes in
// the order registered.
std::vector<AnsiString> PalettePages();
std::vector<TComponentClass> PaletteClasses(const AnsiString& page);

// The registered class of that name (case-insensitive), or null. TForm and TPanel
// are always registered.
TComponentClass FindClassInfo(const AnsiString& name);
// The most derived registered class that `object` is an instance of, or null.
TComponentClass ClassInfoOfObject(const TObject* object);
// A new component of the registered class; EClassNotFound for an unknown name or a
// class that is not made by name.
TComponent* CreateComponent(const AnsiString& className, TComponent* owner);

extern const TIdentList AlignIdents, AnchorIdents, BevelIdents, CheckBoxStateIdents, CursorIdents, DragKindIdents,
    DragModeIdents, FontStyleIdents, ScrollBarKindIdents;

template <>
const TClassInfo* ClassInfoOf<TComponent>();
template <>
const TClassInfo* ClassInfoOf<TControl>();
template <>
const TClassInfo* ClassInfoOf<TWinControl>();
template <>
const TClassInfo* ClassInfoOf<TFont>();
template <>
const TClassInfo* ClassInfoOf<TPanel>();
template <>
const TClassInfo* ClassInfoOf<TForm>();
