#include "app/app_globals.h"

wchar_t windowTitle[100];
wchar_t windowClassName[100];
HINSTANCE appInstance = nullptr;
ULONG_PTR gdiplusToken = 0;
