#pragma once

#include <string>

// The two spellings of one absolute path: the plain one that people read in the log, and the
// "\\?\" one that file calls take past the 260-character limit ("\\?\UNC\" for shares).
namespace TavoLongPath {

// "C:\x" -> "\\?\C:\x", "\\server\share\x" -> "\\?\UNC\server\share\x", "\\.\C:\x" -> "\\?\C:\x";
// a path already in "\\?\" form, or one that is not absolute, is returned as it is.
std::wstring toLong(const std::wstring& path);
// The inverse: "\\?\C:\x" -> "C:\x", "\\?\UNC\server\share" -> "\\server\share"; other "\\?\"
// paths (volume names, device paths) and plain paths are returned as they are.
std::wstring toPlain(const std::wstring& path);

}
