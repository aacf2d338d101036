#pragma once

#include <functional>
#include <string>
#include <vector>

// The screen tests' line to the harness script (screen-test.sh), which moves the X pointer,
// presses buttons and takes screenshots for the program. Each request waits for its answer while
// this thread's messages keep flowing, so the window sees the input as it happens.
class ScreenChannel {
public:
    // The channel folder the harness names in LU_SCREEN_CHANNEL; empty when the program was
    // started without the harness.
    static std::wstring folder();

    bool move(int x, int y);
    bool press(int button = 1);
    bool release(int button = 1);
    // xdotool presses the key combination, such as Tab or shift+Tab, in the focused window.
    bool key(const std::wstring& keys);
    // Writes <build>/screenshots/<name>.png and answers its Windows path.
    bool screenshot(const std::wstring& name, std::wstring* path);
    // count screenshots as fast as the X server gives them: <name>-1.png ... <name>-<count>.png.
    bool burst(const std::wstring& name, int count);
    // Press at from, move to to, release, all in one request (a press that starts the system's
    // window move returns only after the release).
    bool drag(int fromX, int fromY, int toX, int toY);
    // The same screen area of each screenshot, one under the other, into <name>.png.
    bool sheet(const std::wstring& name, int x, int y, int width, int height,
               const std::vector<std::wstring>& shots);
    // The Windows path of <build>/screenshots/<name>.png.
    static std::wstring screenshotPath(const std::wstring& name);

    const std::wstring& lastError() const { return m_lastError; }

private:
    bool request(const std::wstring& line);

    std::wstring m_lastError;
};

// Dispatches this thread's messages until done() answers true or timeoutMs have passed.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs);
// Dispatches this thread's messages for the given time.
void pumpFor(int milliseconds);
