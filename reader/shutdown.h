#pragma once

// Stores the last position, then releases the timer resolution of a turn, the fonts, the
// viewer's background work and GDI+ once the message loop has ended.
void ShutDownReader();
