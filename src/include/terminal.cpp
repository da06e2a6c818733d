// Placeholder until the ncurses terminal backend lands.
#include "backend.h"
#include <chrono>
#include <thread>
bool BackendStart() { return true; }
void BackendStop() {}
void BackendPresent(const Cell *, int, int, bool) {}
int BackendReadKey(int) { return 27; }
void BackendBell() {}
void BackendSleep(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
long long BackendMillis() { return 0; }
time_t BackendTime() { return time(nullptr); }
void BackendSuspend() {}
void BackendResume() {}
