#pragma once

// Rebuilds textFont, fontSize, lineHeight and the width cache from logFont, then lets the viewer
// lay its text out again.
void CreateTextFont();
