#pragma once

#include "gui/widgets/LuWidgetItem.h"

class LuGraphicsPixmapItem;

// One picture centred on the framed background of the edit fields, sized to the picture.
class LuImageWidget : public LuWidgetItem {
    LU_DECLARE_CLASS
public:
    explicit LuImageWidget(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);
    ~LuImageWidget() override;

    // Made by the first setImage; none until then.
    LuGraphicsPixmapItem* imageItem() const { return m_image; }
    // Loads and shows the picture and fits the widget around it.
    void setImage(const LuString& name);

private:
    LuGraphicsPixmapItem* m_image = nullptr;
};
