// RunStateFiles.h - the small files beside the executable that carry a run across
// hangs and reboots: the marker files and the try files.
//
//   IgnoreFile(FILE_CREATE);          // a run is prepared
//   if (TmFile(FILE_CHECK)) ...;      // a thermal reboot was forced
//
// Markers are empty files whose existence is the information: "<program>.tm" (a
// thermal reboot was forced) and "<program>.igr" (a run is prepared). The try
// files "<program>.try0" to ".try2" hold tryRecord (RunState.h), each value as
// the file's length in bytes; a free slot (-1) has no file.
#pragma once

#include "vcl/System.h"

#include <windows.h>

#include <string>

// winnt.h's FILE_CREATE, a create disposition of the native API that this program
// does not use, gives way to the request of the same name.
#undef FILE_CREATE

// Requests of TmFile and IgnoreFile.
constexpr int FILE_CREATE = 1;
constexpr int FILE_DELETE = 2;
constexpr int FILE_CHECK = 3;
constexpr int IGNORE_CHECK = FILE_CHECK;

// The thermal marker. Returns 1 only for FILE_CHECK of an existing file, else 0.
// Logs (program log) "TmFile - FILE_CHECK" and "TmFile - FILE_DELETE" when the
// file exists, "TmFile - FILE_CREATE" when it is created. Failures are silent.
int TmFile(int request);
// The run marker: as TmFile, without log lines.
int IgnoreFile(int request);

// Reads the try files from slot 0 on, stopping at the first missing one. Unless
// `discard`, stores their lengths in tryRecord, sorts the records (largest first,
// free slots last) and rewrites all three files. A length beyond the int range is
// no option: it is stored as INT_MAX, a used try.
void readTries(bool discard);
// Rewrites the try files of slots currentTry to 2 from tryRecord. A file that
// cannot be created gives the memo line "***** cannot write file: <path>". Unless
// `noReadBack`, reads the files back three times, 5 ms apart. Returns false when a
// record could not be written.
// REQUIRES: currentTry >= 0.
bool writeTries(bool noReadBack);

// Replaces `path` whole with `bytes`: a new file beside it, written through and
// flushed, then renamed over the old one. False (with the last error set) when any
// of it fails; the old file then stays as it was.
bool replaceFileWriteThrough(const AnsiString& path, const std::string& bytes);

// Memo line with the system's text (user's default language) for the calling
// thread's last error code.
void logLastError();
