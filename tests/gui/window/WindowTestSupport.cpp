/*
 * Supplies window tests with a shown window, a log of what its view receives and an empty message
 * queue. SetUp wires the recorder to the fixture's log, and handleEvent copies each event into it
 * before carrying out any destruction the test asked for. Draining before and after a test keeps
 * the messages of one out of the next.
 */
#include "WindowTestSupport.h"

void RecordingViewHandler::handleEvent(LuEvent* event)
{
    RecordedEvent r;
    r.type = event->eventType();
    // The casts are separate tests, not an else-if chain: an event that matches several types
    // fills all their fields, and a later match overwrites value.
    if (auto* mouse = objectCast<LuMouseEvent>(event)) {
        r.screenPos = mouse->screenPos;
        r.windowPos = mouse->windowPos;
        r.viewPos = mouse->viewPos;
        r.button = mouse->button;
        r.nonClient = mouse->nonClient;
        r.hitTestCode = mouse->hitTestCode;
    }
    if (auto* move = objectCast<LuMouseMoveEvent>(event))
        r.delta = move->delta;
    if (auto* wheel = objectCast<LuMouseWheelEvent>(event)) {
        r.keyState = wheel->keyState;
        r.wheelDelta = wheel->delta;
    }
    if (auto* key = objectCast<LuKeyEvent>(event))
        r.value = key->virtualKey;
    if (auto* character = objectCast<LuCharEvent>(event))
        r.value = character->character;
    if (auto* resize = objectCast<LuResizeEvent>(event))
        r.value = resize->sizeType;
    if (auto* show = objectCast<LuWinOnShowEvent>(event))
        r.value = show->shown;
    if (auto* hit = objectCast<LuNcHitTestEvent>(event)) {
        r.screenPos = hit->screenPos;
        r.windowPos = hit->windowPos;
        r.viewPos = hit->viewPos;
        if (hitTestAnswer >= 0)
            hit->result = hitTestAnswer;
    }
    if (auto* window = objectCast<LuWindowEvent>(event)) {
        r.value = window->message;
        if (acceptWindowEvents) {
            window->result = windowEventResult;
            window->accept();
        }
    }
    if (auto* command = objectCast<LuWinCommandEventBase>(event)) {
        r.value = command->wParam;
        if (acceptCommands) {
            command->result = commandResult;
            command->accept();
        }
    }
    // Logged before the destroy, which may send further events back into this method; the entries
    // thus stay in order of arrival.
    m_log->push_back(r);
    if (destroyWindow && r.type == destroyOn)
        destroyWindow->destroy();
}

void HostWindowTest::SetUp()
{
    app.reset(new LuApplication);
    view = new LuGraphicsView;
    recorder = new RecordingViewHandler(&events);
    view->setEventHandler(recorder);
    view->show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(Left, Top, 300, 200));
    ASSERT_NE(view->host(), nullptr);
    hwnd = view->host()->nativeHandle();
    ASSERT_NE(hwnd, nullptr);
    // Messages first, log second: dispatching can add events, and a test should see only its own.
    drainMessages();
    events.clear();
}

void HostWindowTest::TearDown()
{
    // The view and its host window go while the application they are registered with still exists.
    delete view;
    app.reset();
    drainMessages();
}

std::vector<const LuClassRecord*> HostWindowTest::takeTypes()
{
    std::vector<const LuClassRecord*> types;
    for (const RecordedEvent& e : events)
        types.push_back(e.type);
    events.clear();
    return types;
}

void drainMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A leftover quit message is dropped and the loop continues, so it cannot end a later
        // run() early.
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
