#pragma once

// Brings up the imaging libraries on the main thread, before any worker uses them.
// Returns false when libvips cannot start; the program cannot convert then.
bool InitImaging(const char* argv0);
