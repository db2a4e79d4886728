// Win32Check.h - checks at the program's Win32 boundaries: a failing call is logged
// with its error, in the memo and the program log, and the caller goes on.
//
//   if (!win32Check(SetEvent(event) != FALSE, "SetEvent")) return;
//   vcl::unique_handle lock = createOrOpenEvent("TARKA_SIO_MUTEX");
//
// Any thread.
#pragma once

#include "vcl/Handle.h"
#include "vcl/System.h"

// Returns `ok`; when false, logs "***** <call> failed: <system text> (<error>)" for
// the calling thread's last error, which it leaves as it was.
bool win32Check(bool ok, const AnsiString& call);

// The named event `name` shared by the program's processes: auto-reset and
// signalled when this call makes it; opened with full access (inheritable) when it
// exists already. Null, logged, when it can be neither made nor opened.
vcl::unique_handle createOrOpenEvent(const char* name);
