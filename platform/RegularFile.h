#pragma once
// The files the program reads as documents (device information file, unit
// tables, scripts, profile, HEX and map files) must be regular files: a FIFO
// would hang the open or the read, a device or a folder never ends. Every
// reader of such a file opens it here.
#include <cstdio>
#include <string>

namespace platform {

// TRUE when the path names a regular file (a link is followed).
bool IsRegularFile(const std::string& path);

// Opens the file for reading, without waiting on anything that is not a
// regular file. -1 with errno set when it cannot be opened or is no regular
// file (EISDIR for a folder, EINVAL for a FIFO, device or socket).
int OpenRegularFile(const std::string& path);
// The same as a stdio stream in binary mode; nullptr with errno set.
std::FILE* OpenRegularFileStream(const std::string& path);

}  // namespace platform
