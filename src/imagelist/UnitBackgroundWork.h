#pragma once

#include <functional>

// Runs work on a thread of its own while the calling thread goes on handling its events, so
// the window repaints and a Cancel button answers; returns once work has finished. While it
// waits, tick runs on the calling thread every TickMs and once more at the end.
void RunInBackground(const std::function<void()>& work, const std::function<void()>& tick = {});

inline constexpr int BackgroundTickMs = 50;
