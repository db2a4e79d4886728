/*
 * Derives both paths from ParamStr(0), so the current folder plays no part.
 */
#include "base/ProgramFiles.h"

#include "vcl/SysUtils.h"

AnsiString programFileName(const char* extension) {
    return ChangeFileExt(ParamStr(0), extension);
}

AnsiString programFolder() {
    return ExtractFilePath(ParamStr(0));
}
