#pragma once
#include <windows.h>

extern wchar_t windowTitle[100];
extern wchar_t windowClassName[100];
extern HINSTANCE appInstance;
extern ULONG_PTR gdiplusToken;
