#include "reader/reader.h"

CReader theReader;

int pageWidth = 750;
int pageHeight = 950;
int fontSize = 20;
int lineHeight = 24;

CDIB skinPage;
CDIB pageCanvas;
CDIB leftPage;
CDIB rightPage;
CDIB oldLeftPage;
CDIB oldRightPage;
CDIB backBuffer;

const wchar_t kSettingsKey[] = L"Software\\Orlen\\Quillery";
