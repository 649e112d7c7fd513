#pragma once

// The open-file dialog; a chosen file is opened as the new document.
void OpenChosenDocument();
// The font dialog; a chosen font becomes the text font and is stored as "FONT".
void ChooseAndStoreFont();
