#pragma once
#include <windows.h>

// The rectangle of display device 0's current mode on the desktop, in the device's own pixels;
// a failed enumeration fails the test.
RECT ModeOfDeviceZero();
