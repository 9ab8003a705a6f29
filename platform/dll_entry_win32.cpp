// The DLL's load entry: it keeps the module handle and does nothing else, since
// all set-up happens per instance.
#include <windows.h>

HINSTANCE quorrelModuleHandle = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  quorrelModuleHandle = instance;
  return TRUE;
}
