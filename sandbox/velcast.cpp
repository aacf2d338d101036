// The sandbox product's executable: it does nothing and runs until it is terminated.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    for (;;)
        Sleep(INFINITE);
}
