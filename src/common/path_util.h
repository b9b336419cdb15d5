// File-system helpers: the system's backslash paths resolved to native ones,
// whole-file reads, and writes through a temporary file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pathutil {

// Turns a path built as AppPath + "Support\Title.jpg" into a native path:
// backslashes become slashes and each component that exists on disk is
// matched without regard to case. Components that do not exist are kept
// as written (so a file about to be created keeps its given name).
std::string Resolve(std::string_view path);

// True when the resolved path names an existing regular file.
bool FileExists(std::string_view path);
bool DirExists(std::string_view path);

std::optional<std::string> ReadWholeFile(std::string_view path);
// The same into `data`, reusing the room it has: a caller that reads file
// after file keeps one buffer. False (and `data` unspecified) when unreadable.
bool ReadWholeFile(std::string_view path, std::string& data);

// Writes a temporary file beside the target ("<name>.tmp<pid>"), flushes it
// to disk and renames it over the target, then flushes the folder: a kill or
// a full disk at any moment leaves the old file or the new one. Temporary
// files of this target left by saves that were killed are removed first.
// False (and the old file as it was) when any step fails.
bool WriteFileAtomic(std::string_view path, std::string_view bytes);
// The same without the flushes to disk: for a private work file that the
// same call reads back at once and the next run rewrites (a power cut then
// loses nothing that was kept), where two flushes would cost more than the
// work itself. A kill still leaves the old file or the new one.
bool WriteWorkFileAtomic(std::string_view path, std::string_view bytes);

// A file-size limit fails the write instead of ending the program
// (SIGXFSZ ignored); the atomic write does it, programs do it at start.
void IgnoreFileSizeSignal();

// Deletes a file, ignoring every failure (a missing file included).
void KillFile(std::string_view path);

// The folder part of a path with its closing separator ("" when none).
std::string FolderOf(std::string_view path);
// The last path component.
std::string FileNameOf(std::string_view path);
// The final extension with its dot, lower case ("" when none).
std::string ExtensionOf(std::string_view path);

}  // namespace pathutil
