/*
 * Shows a picture inside a framed background and takes its own size from that picture. The picture
 * item is made on the first setImage and kept for later calls, which only swap the image and fit
 * the widget again.
 */
#include "gui/widgets/LuImageWidget.h"

#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"

LU_DEFINE_CLASS(LuImageWidget, LuWidgetItem, "IEWT")

LuImageWidget::LuImageWidget(LuGraphicsItem* parent, LuGraphicsScene* scene) : LuWidgetItem(parent, scene)
{
    setObjectName(LuString::fromUtf16(L"imagewidget"));
    if (LuGraphicsFrameItem* frame = background()) {
        frame->setImageName(StateNormal, LuString::fromUtf16(L"lugui:edit_normal.png"));
        frame->setImageName(StateHover, LuString::fromUtf16(L"lugui:edit_hover.png"));
        frame->setImageName(StateFocus, LuString::fromUtf16(L"lugui:edit_focus.png"));
        frame->setImageName(StatePressed, LuString::fromUtf16(L"lugui:edit_pressdown.png"));
        frame->setImageName(StateDisabled, LuString::fromUtf16(L"lugui:edit_disable.png"));
        frame->setMargins(LuMargins(6, 6, 6, 6));
    }
}

LuImageWidget::~LuImageWidget() = default;

void LuImageWidget::setImage(const LuString& name)
{
    if (!m_image) {
        m_image = new LuGraphicsPixmapItem(this);
        if (!m_image)
            return;
        m_image->setObjectName(LuString::fromUtf16(L"image"));
        // Set once, on creation. The fit below reads the margins back from the anchors, so margins
        // changed there later count from the next setImage on.
        m_image->anchors()->setMargins(2);
        m_image->anchors()->setCenterIn(this);
    }
    // The image is set before the rectangle is read, since the size comes from the picture item. A
    // 32x16 picture with margins of 2 gives a widget of 36x20.
    m_image->setImageName(name);
    LuAnchors* anchors = m_image->anchors();
    const LuRectF picture = m_image->rect();
    setRect(LuRectF(0, 0, picture.width + anchors->leftMargin() + anchors->rightMargin(),
                    picture.height + anchors->topMargin() + anchors->bottomMargin()));
}
