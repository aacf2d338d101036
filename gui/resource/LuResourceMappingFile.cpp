/*
 * Serves files by path, looking first among bytes added by hand and then reading the disk. A file
 * that cannot be opened gives the null array.
 */
#include "gui/resource/LuResourceMappingFile.h"

#include "gui/resource/LuFile.h"
#include "gui/resource/LuResourceFileEngine.h"
#include "gui/resource/LuUrl.h"

#include <windows.h>

LU_DEFINE_CLASS(LuResourceMappingFile, LuResourceMapping, "RMFE")

bool LuResourceMappingFile::contains(const LuUrl& url) const
{
    const LuString& path = url.path();
    if (path.length() > 0 && path.at(0) == L':')
        return LuResourceFileEngine(path).exists();
    return GetFileAttributesW(path.constData()) != INVALID_FILE_ATTRIBUTES;
}

LuByteArray LuResourceMappingFile::data(const LuUrl& url) const
{
    const LuString key = url.toString();
    if (tableContains(key))
        return tableData(key);
    LuFile file(url.path());
    if (!file.open(LuFile::OpenRead))
        return LuByteArray();
    LuByteArray bytes = file.readAll();
    file.close();
    return bytes;
}
