#include "gui/resource/LuResourceMappingDLL.h"

#include "gui/resource/LuUrl.h"

#include <cstring>

LU_DEFINE_CLASS(LuResourceMappingDLL, LuResourceMapping, "RMLL")

bool LuResourceMappingDLL::registerPack(int count, const char* const* names,
                                        const unsigned char* data, const uint32_t* sizes)
{
    uint32_t offset = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t size = sizes[i];
        // An empty entry is skipped without touching its bytes: it may end the data.
        if (size != 0) {
            // Copied by hand: the pointer constructor would read a leading zero byte as "empty".
            LuByteArray bytes;
            bytes.resize(int(size));
            memcpy(bytes.data(), data + offset, size);
            addData(LuUrl(LuString::fromUtf16(L"dll:///") + LuString::fromUtf8(names[i])), bytes);
        }
        offset += size;
    }
    return true;
}
