#pragma once

// Switches the main window between its normal state and a borderless window covering the
// monitor that holds the window's centre, and back to exactly the saved style and rectangle.
void ToggleFullScreen();
