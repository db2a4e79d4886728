// FormFiles.h - text form files: a root component, the components it owns and their
// published properties, controls nested inside their parent:
//
//   object Form1: TForm
//     Caption = 'Gallery'
//     object Button1: TyButtonTx
//       Left = 8
//       Appearance.RaisedBmp = {
//         424D7600000000000000...}
//       FontColors.Sunken = clRed
//     end
//   end
//
// A property at its default is not written; property objects are written through
// their own properties (Appearance.Check.RaisedBmp), bitmaps as the hexadecimal bytes
// of a BMP file.
#pragma once

#include "vcl/DesignIntf.h"

// A fault in a form file: "Line 12: Property Foo does not exist in TyButton".
class EFormFileError : public Exception {
public:
    using Exception::Exception;
};

// The form file of `root` and the components it owns.
// REQUIRES: root's class and each owned component's class are registered, and each
// owned component has a name.
AnsiString WriteComponentText(TComponent* root);

// Reads a form file into `root`: its properties, then each object inside it, which is
// the component of that name that root owns or else a new one of the registered class,
// owned by root and placed in the control it is nested in. The whole text is checked
// first (syntax, objects nested at most 64 deep, classes, properties, values, numbers
// within their property's range, bitmaps through the checked BMP reader): a fault
// raises EFormFileError naming its line and nothing is changed. Property
// objects are filled in place and bitmaps copied in by their setters. Each component
// read has csLoading while the properties are set; Loaded runs for each at the end.
void ReadComponentText(const AnsiString& text, TComponent* root);
