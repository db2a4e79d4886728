// GdiplusSession.h - GDI+ started for the life of an object.
//
//   vcl::GdiplusSession gdiplus;  // raises Exception when GDI+ cannot start
//   ... draw with GDI+ ...
//                                 // shut down when it goes away
#pragma once

#include <windows.h>

namespace vcl {

class GdiplusSession {
public:
    // Starts GDI+ (input version 1, no debug call-back, its own background thread).
    // Raises Exception with the status when the start-up fails.
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

private:
    ULONG_PTR token_ = 0;
};

}  // namespace vcl
