// The widget gallery: one window with every widget of the framework, open until it is closed.
#include "tests/gallery/Gallery.h"

#include "gui/window/LuApplication.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    LuApplication application;
    Gallery gallery;
    gallery.show();
    return application.run();
}
