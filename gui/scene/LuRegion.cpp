/*
 * Builds a GDI+ region from a temporary GDI one and manages its lifetime by cloning and deleting.
 * Any failed creation or clone leaves a null region, which callers can detect with isNull.
 */
#include "gui/scene/LuRegion.h"

#include "gui/scene/LuGdiplus.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

LuRegion::LuRegion(const LuRect& rect, int ellipseWidth, int ellipseHeight)
{
    // GDI's right and bottom edges are exclusive.
    HRGN native = CreateRoundRectRgn(rect.left, rect.top, rect.right + 2, rect.bottom + 2, ellipseWidth,
                                     ellipseHeight);
    if (!native)
        return;
    if (GdipCreateRegionHrgn(native, &m_region) != Ok)
        m_region = nullptr;
    // GDI+ keeps its own copy, so the handle is released whether or not the conversion worked.
    DeleteObject(native);
}

LuRegion::LuRegion(const LuRegion& other)
{
    if (other.m_region && GdipCloneRegion(other.m_region, &m_region) != Ok)
        m_region = nullptr;
}

LuRegion& LuRegion::operator=(const LuRegion& other)
{
    if (this == &other)
        return *this;
    // The clone is made before the old region is deleted; if it fails, this region ends up null.
    GpRegion* copy = nullptr;
    if (other.m_region && GdipCloneRegion(other.m_region, &copy) != Ok)
        copy = nullptr;
    if (m_region)
        GdipDeleteRegion(m_region);
    m_region = copy;
    return *this;
}

LuRegion::~LuRegion()
{
    if (m_region)
        GdipDeleteRegion(m_region);
}
