/*
 * Routes scene notifications to a per-code callback and then to the virtual hook, and unregisters
 * the listener when it is destroyed.
 */
#include "gui/scene/LuSceneListener.h"

#include "gui/scene/LuGraphicsScene.h"

LuSceneListener::~LuSceneListener()
{
    if (m_scene)
        m_scene->removeSceneListener(this);
}

void LuSceneListener::setCallback(Code code, Callback callback)
{
    if (code >= 0 && code < CodeCount)
        m_callbacks[code] = callback;
}

void LuSceneListener::notify(Code code, LuGraphicsScene* scene, LuGraphicsItem* item)
{
    // A callback must not delete the listener, because sceneChanged is called on it afterwards.
    if (code >= 0 && code < CodeCount && m_callbacks[code])
        m_callbacks[code](this, scene, item);
    sceneChanged(code, scene, item);
}

void LuSceneListener::sceneChanged(Code, LuGraphicsScene*, LuGraphicsItem*) {}
