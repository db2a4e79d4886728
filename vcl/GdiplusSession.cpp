/*
 * Ties GDI+ start-up to construction and shut-down to destruction through one token; when the
 * start fails the constructor throws, so the destructor does not run.
 */
#include "vcl/GdiplusSession.h"

#include "vcl/SysUtils.h"

#include <objidl.h>  // PROPID, which the lean windows.h leaves out

#include <gdiplus.h>

namespace vcl {

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    const Gdiplus::Status status = Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    if (status != Gdiplus::Ok) throw Exception(Format("GDI+ could not be started (status %d)", int(status)));
}

GdiplusSession::~GdiplusSession() {
    Gdiplus::GdiplusShutdown(token_);
}

}  // namespace vcl
