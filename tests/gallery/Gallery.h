#pragma once

class LuFrameWindow;
class LuMessageBox;
class LuScrollArea;

// One frame window holding every widget of the framework in a few states: title bar, push
// buttons, check boxes, progress bars, labels, image widgets, a row and a column, a scroll area
// with a long content and its bar, edit fields, and a message box over it all.
class Gallery {
public:
    static constexpr const wchar_t* kTitle = L"Widget gallery";
    static constexpr int kWidth = 980;
    static constexpr int kHeight = 640;

    Gallery();
    ~Gallery();

    Gallery(const Gallery&) = delete;
    Gallery& operator=(const Gallery&) = delete;

    // Owned; none once the window has deleted itself after closing.
    LuFrameWindow* window() const;
    LuScrollArea* scrollArea() const { return m_scrollArea; }
    LuMessageBox* messageBox() const { return m_messageBox; }

    void show();

private:
    void addButtons();
    void addProgressAndLabels();
    void addPictures();
    void addRowAndColumn();
    void addScrollArea();
    void addEditFields();
    void addMessageBox();

    LuFrameWindow* m_window = nullptr;
    LuScrollArea* m_scrollArea = nullptr;
    LuMessageBox* m_messageBox = nullptr;
};
