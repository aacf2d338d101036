#pragma once

class LuGraphicsItem;
class LuGraphicsScene;

// Observer of a scene's membership changes. A callback may be set per code; notify calls it
// and then the virtual sceneChanged.
class LuSceneListener {
public:
    enum Code : int {
        ItemAboutToBeAdded = 0,
        ItemAdded = 1,
        ItemAboutToBeRemoved = 2,
        ItemRemoved = 3,
        ItemBecameTopLevel = 4,
        ItemLeftTopLevel = 5,
        CodeCount = 6,
    };
    using Callback = void (*)(LuSceneListener* listener, LuGraphicsScene* scene, LuGraphicsItem* item);

    LuSceneListener() = default;
    virtual ~LuSceneListener();

    LuSceneListener(const LuSceneListener&) = delete;
    LuSceneListener& operator=(const LuSceneListener&) = delete;

    void setCallback(Code code, Callback callback);
    void notify(Code code, LuGraphicsScene* scene, LuGraphicsItem* item);
    virtual void sceneChanged(Code code, LuGraphicsScene* scene, LuGraphicsItem* item);

    // The scene it is registered with, none once detached.
    LuGraphicsScene* scene() const { return m_scene; }

private:
    friend class LuGraphicsScene;

    Callback m_callbacks[CodeCount] = {};
    LuGraphicsScene* m_scene = nullptr;
};
