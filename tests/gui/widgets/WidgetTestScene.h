#pragma once

#include "gui/core/LuDefaultItemEventHandler.h"
#include "gui/core/LuEvents.h"
#include "gui/scene/LuDibSurface.h"
#include "gui/scene/LuDefaultSceneEventHandler.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuPainter.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// A scene with the default scene handler (press grabs, release clicks) and one top-level
// item that records what bubbles up to it; the scene owns its items.
class WidgetTestScene {
public:
    // Records the exact type of every event it is offered, accepting none.
    class Recorder : public LuDefaultItemEventHandler {
    public:
        Recorder() { setHandlerFlag(TakesBubbledEvents); }
        void handleEvent(LuEvent* event) override { seen.push_back(event->eventType()); }
        bool saw(const LuClassRecord* type) const
        {
            for (const LuClassRecord* t : seen) {
                if (t == type)
                    return true;
            }
            return false;
        }
        std::vector<const LuClassRecord*> seen;
    };

    WidgetTestScene()
    {
        scene.setFlag(LuGraphicsScene::OwnsItems);
        scene.setEventHandler(new LuDefaultSceneEventHandler());
        root = new LuGraphicsItem(nullptr, &scene);
        root->setGeometry(LuRectF(0, 0, 300, 200));
        root->setAcceptedMouseButtons(LuMouseEvent::LeftButton);
        recorder = new Recorder();
        root->setEventHandler(recorder);
    }

    template<class E>
    void mouse(const LuPoint& scenePos, int button = LuMouseEvent::LeftButton)
    {
        E event;
        event.scenePos = scenePos;
        event.button = button;
        scene.sendEvent(&event);
    }
    void press(const LuPoint& p) { mouse<LuMouseDownEvent>(p); }
    void release(const LuPoint& p) { mouse<LuMouseUpEvent>(p); }
    void click(const LuPoint& p)
    {
        press(p);
        release(p);
    }
    template<class E>
    void sendTo(LuGraphicsItem* item)
    {
        E event;
        scene.sendEventTo(item, &event);
    }

    // The whole scene drawn into a fresh transparent back buffer of the scene's size.
    void draw(LuDibSurface* surface)
    {
        surface->resize(LuPoint(int(root->width()), int(root->height())));
        surface->begin();
        surface->clearRect(LuRect());
        {
            LuPainter painter(surface);
            scene.drawItems(&painter, nullptr, root->rect());
        }
        surface->end();
    }

    // The smallest rectangle of pixels (premultiplied BGRA) that pass the test; empty when
    // none does.
    static LuRect inkedBounds(const LuDibSurface& surface, const std::function<bool(uint32_t)>& test)
    {
        LuRect bounds(0, 0, -1, -1);
        bool any = false;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (!test(pixel(surface, x, y)))
                    continue;
                if (!any) {
                    bounds = LuRect(x, y, x, y);
                    any = true;
                }
                bounds.left = std::min(bounds.left, x);
                bounds.top = std::min(bounds.top, y);
                bounds.right = std::max(bounds.right, x);
                bounds.bottom = std::max(bounds.bottom, y);
            }
        }
        return bounds;
    }
    static uint32_t pixel(const LuDibSurface& surface, int x, int y)
    {
        return surface.bits()[(surface.height() - 1 - y) * surface.width() + x];
    }
    static bool inked(uint32_t bgra) { return (bgra >> 24) != 0; }

    LuGraphicsScene scene;
    LuGraphicsItem* root = nullptr;
    Recorder* recorder = nullptr;
};
