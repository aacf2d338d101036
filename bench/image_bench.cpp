// Decoding time of the whole theme pack: the image loader (name lookup, pack bytes, GDI+ decode
// from memory, frame data, cache) against the bare GDI+ calls on the same bytes (the floor).
// Each run decodes all entries once and touches one pixel of each, so lazy decoders decode.
#include "bench/BenchClock.h"
#include "gui/resource/LuImage.h"
#include "gui/resource/LuImageCache.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/resource/LuUrl.h"
#include "gui/scene/LuGdiplus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

void touch(GpImage* image)
{
    ARGB pixel = 0;
    if (image)
        GdipBitmapGetPixel(static_cast<GpBitmap*>(image), 0, 0, &pixel);
}

// The pack decoded by name through the loader, with an empty cache each time.
double loaderRun(const LuResourcePack& pack)
{
    LuImageCache::instance()->clear();
    const double start = benchSeconds();
    for (int i = 0; i < pack.count; ++i) {
        const LuImage image(LuUrl(LuString::fromUtf16(L"dll:///") + LuString::fromUtf8(pack.names[i])));
        touch(image.nativeImage());
    }
    return benchSeconds() - start;
}

// The same bytes through the GDI+ calls alone.
double floorRun(const LuResourcePack& pack)
{
    const double start = benchSeconds();
    uint32_t offset = 0;
    for (int i = 0; i < pack.count; ++i) {
        const uint32_t size = pack.sizes[i];
        HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
        memcpy(reinterpret_cast<void*>(block), pack.data + offset, size);
        IStream* stream = nullptr;
        CreateStreamOnHGlobal(block, TRUE, &stream);
        GpBitmap* bitmap = nullptr;
        GdipCreateBitmapFromStream(stream, &bitmap);
        stream->Release();
        touch(bitmap);
        GdipDisposeImage(bitmap);
        offset += size;
    }
    return benchSeconds() - start;
}

} // namespace

int main()
{
    if (!LuGdiplus::startup()) {
        std::printf("GDI+ did not start\n");
        return 1;
    }
    registerThemePack();
    const int runs = 100;
    loaderRun(luThemePack);
    floorRun(luThemePack);
    std::vector<double> loader;
    std::vector<double> floor;
    for (int run = 0; run < runs; ++run) {
        // Interleaved, so drift on a shared machine hits both alike.
        loader.push_back(loaderRun(luThemePack));
        floor.push_back(floorRun(luThemePack));
    }
    const double loaderMs = benchMedian(loader) * 1000.0;
    const double floorMs = benchMedian(floor) * 1000.0;
    std::printf("theme pack: %d pictures, %u bytes\n", luThemePack.count, unsigned(luThemePack.totalSize));
    std::printf("image loader, whole pack: median %.3f ms over %d runs (%.1f us per picture)\n",
                loaderMs, runs, loaderMs * 1000.0 / luThemePack.count);
    std::printf("bare GDI+ decode (floor):  median %.3f ms over %d runs\n", floorMs, runs);
    std::printf("ratio loader / floor: %.2f\n", loaderMs / floorMs);
    LuImageCache::instance()->clear();
    LuGdiplus::shutdown();
    return 0;
}
