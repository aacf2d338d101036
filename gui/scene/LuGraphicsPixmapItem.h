#pragma once

#include "gui/resource/LuImage.h"
#include "gui/scene/LuGraphicsItem.h"

// Shows one picture scaled to the item; setImage sizes the item to the picture.
class LuGraphicsPixmapItem : public LuGraphicsItem {
    LU_DECLARE_CLASS
public:
    explicit LuGraphicsPixmapItem(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);

    const LuImage& image() const { return m_image; }
    void setImage(const LuImage& image);
    void setImageName(const LuString& name);
    void paint(LuPainter* painter) override;

private:
    LuImage m_image;
};
