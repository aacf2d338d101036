#pragma once

#include "gui/core/LuEvents.h"
#include "gui/core/LuViewEventHandler.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

// What a view received of one event.
struct RecordedEvent {
    const LuClassRecord* type = nullptr;
    LuPoint screenPos;
    LuPoint windowPos;
    LuPoint viewPos;
    int button = 0;
    int nonClient = 0;
    int hitTestCode = 0;
    LuPoint delta;
    int keyState = 0;
    double wheelDelta = 0;
    // Virtual key, character, message number, command wParam, size type or show command.
    int64_t value = 0;
};

// A view handler that records every event and answers as told.
class RecordingViewHandler : public LuViewEventHandler {
public:
    explicit RecordingViewHandler(std::vector<RecordedEvent>* log) : m_log(log) {}

    void handleEvent(LuEvent* event) override;

    bool acceptWindowEvents = false;
    int32_t windowEventResult = 0;
    bool acceptCommands = false;
    int32_t commandResult = 0;
    // Negative leaves the hit-test result as preset.
    int32_t hitTestAnswer = -1;
    // The handler destroys this window when an event of that type reaches it.
    const LuClassRecord* destroyOn = nullptr;
    LuWindow* destroyWindow = nullptr;

private:
    std::vector<RecordedEvent>* m_log;
};

// An application and one shown host window at (100, 80) of 300 x 200, whose view records.
class HostWindowTest : public ::testing::Test {
protected:
    static constexpr int Left = 100;
    static constexpr int Top = 80;

    void SetUp() override;
    void TearDown() override;

    // The types received since the last call, in order.
    std::vector<const LuClassRecord*> takeTypes();

    std::unique_ptr<LuApplication> app;
    LuGraphicsView* view = nullptr;
    RecordingViewHandler* recorder = nullptr;
    HWND hwnd = nullptr;
    std::vector<RecordedEvent> events;
};

// Leaves no message behind for the calling thread.
void drainMessages();
