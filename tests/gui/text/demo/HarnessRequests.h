#pragma once

#include <string>

// Requests to the screen harness (tests/screen/screen-test.sh) that carry text: typing it,
// pressing keys, and the X clipboard both ways. Its own numbered sequence, so a program uses
// it for all of its requests, screenshots and pointer included. Text travels as UTF-8.
class HarnessRequests {
public:
    bool move(int x, int y);
    bool click(int button = 1);
    bool shot(const std::wstring& name);
    bool type(const std::wstring& text);
    bool key(const std::wstring& keys);
    // The X clipboard's text as xclip reads it, decoded from UTF-8.
    bool clipboardOut(std::wstring* text);
    bool clipboardIn(const std::wstring& text);

    const std::wstring& lastError() const { return m_lastError; }

private:
    bool request(const std::wstring& line);

    int m_next = 1;
    std::wstring m_lastError;
};
