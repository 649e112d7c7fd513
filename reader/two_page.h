#pragma once

// Switches between one page and a spread of two. A spread starts at an even page, so the place
// moves back to the first page of its spread; the viewer shows the new page or spread at once.
void ToggleTwoPage();
