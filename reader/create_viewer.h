#pragma once

// Replaces the viewer with one for the document opened since the last paint, if any.
void CreateViewer();
