#pragma once

// Brings up the imaging libraries on the main thread, before any worker uses them.
// Returns false when libvips cannot start; the program cannot convert then.
bool InitImaging(const char* argv0);

// The one place the imaging library's own thread count is set; it holds for the whole process.
// A run that decodes `pictures` pictures at once calls it as it starts its workers: each
// picture gets its share of the cores, idealThreadCount() / pictures threads (at least one),
// so the run's workers together fill the machine and no more.
void ShareImagingThreads(int pictures);
