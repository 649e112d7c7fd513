#include "app/menu_text.h"

std::wstring MenuItemText(const std::wstring& name)
{
    std::wstring text;
    text.reserve(name.size());
    for (wchar_t c : name) {
        text += c;
        if (c == L'&') text += L'&';
    }
    return text;
}
