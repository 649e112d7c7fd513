#include "reader/reader.h"

CReader theReader;

const wchar_t kSettingsKey[] = L"Software\\Orlen\\Quillery";
