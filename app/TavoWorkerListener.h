#pragma once

#include <string>

// What the workers report to the controller. Called on the worker's own thread.
class TavoWorkerListener {
public:
    virtual ~TavoWorkerListener() = default;
    virtual void onProductRunning() = 0;
    virtual void onCheckPassed() = 0;
    virtual void onProgress(const std::wstring& item, int done, int total) = 0;
    virtual void onCleanFinished() = 0;
    // The cleaner's run is over, after onCleanFinished or without it (a refused or empty path).
    virtual void onCleanEnded() {}
};
