// Typing at the end of a long single-line text: time per keystroke from the character event
// to the finished paint of the field, for 10,000 and 100,000 characters, against 1,000. Once
// more without the field's frame pictures, to show what the text itself costs.
#include "BenchClock.h"

#include "gui/core/LuEvents.h"
#include "gui/scene/LuDefaultSceneEventHandler.h"
#include "gui/scene/LuDibSurface.h"
#include "gui/scene/LuGdiplus.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuPainter.h"
#include "gui/text/LuGraphicsEditText.h"
#include "gui/text/LuSimpleEdit.h"
#include "gui/text/LuTextDocument.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds a fresh scene holding one edit field with `length` characters, then types at its end and
// paints after each keystroke. Returns the median in milliseconds; `frame` false hides the field's
// background item.
double msPerKeystroke(int length, int keystrokes, bool frame)
{
    LuGraphicsScene scene;
    scene.setFlag(LuGraphicsScene::OwnsItems);
    scene.setEventHandler(new LuDefaultSceneEventHandler);
    auto* ground = new LuGraphicsItem(nullptr, &scene);
    ground->setGeometry(LuRectF(0, 0, 300, 40));
    auto* edit = new LuSimpleEdit(ground);
    edit->setPos(10, 10);
    edit->setWidth(260);
    LuTextDocument* document = edit->editText()->document();
    document->setMaximumLength(0);
    std::wstring filler;
    // Six letters, then a space: the text begins "abcdef hijklm opqrst", since the letter follows
    // the index even across the spaces.
    for (int i = 0; i < length; ++i)
        filler += wchar_t(i % 7 == 6 ? L' ' : L'a' + i % 26);
    document->insertText(LuString::fromUtf16(filler.c_str(), length), -1);
    // The character event below names no receiver, so the field has to hold the focus before the
    // first one is sent.
    scene.setFocusItem(edit, 0);
    if (!frame)
        edit->background()->setVisible(false);
    // Cursor and anchor go to the same place, so nothing is selected and each x is added at the
    // end.
    document->cursor().moveToEnd();
    document->anchor().moveToEnd();

    LuDibSurface surface;
    surface.resize(LuPoint(300, 40));
    std::vector<double> times;
    for (int k = 0; k < keystrokes; ++k) {
        // The clock starts before the event is built, so a sample covers both the edit and the
        // drawing that follows.
        const double start = benchSeconds();
        LuCharEvent event;
        event.character = L'x';
        scene.sendEvent(&event);
        surface.begin();
        {
            // The painter's block closes before the surface's end(), so no painter is alive on it
            // by then.
            LuPainter painter(&surface);
            scene.drawItems(&painter, nullptr, ground->rect());
        }
        surface.end();
        times.push_back((benchSeconds() - start) * 1000.0);
    }
    return benchMedian(times);
}

} // namespace

int main()
{
    // GDI+ has to be running before the first scene is built. Each scene is local to
    // msPerKeystroke, so all are gone by the shutdown below.
    if (!LuGdiplus::startup())
        return 1;
    for (bool frame : {true, false}) {
        const double base = msPerKeystroke(1000, 20, frame);
        const double ten = msPerKeystroke(10000, 20, frame);
        const double hundred = msPerKeystroke(100000, 10, frame);
        std::printf("typing, median per keystroke (character event to painted field%s):\n",
                    frame ? "" : ", field without its frame");
        std::printf("  1,000 characters:   %8.2f ms (baseline)\n", base);
        std::printf("  10,000 characters:  %8.2f ms  %.2fx baseline\n", ten, ten / base);
        // With medians of 2, 3 and 12 ms the lines show 1.50x for 10,000, then 6.00x and 4.00x for
        // 100,000. Against the baseline, linear growth would be 100x here.
        std::printf("  100,000 characters: %8.2f ms  %.2fx baseline, %.2fx the 10,000 case (10x is linear)\n",
                    hundred, hundred / base, hundred / ten);
    }
    LuGdiplus::shutdown();
    return 0;
}
