#pragma once
#include <string>

// The menu item text that shows name as it is: a single '&' marks the next letter as the
// item's access key and is not shown, so each '&' of the name is doubled.
std::wstring MenuItemText(const std::wstring& name);
