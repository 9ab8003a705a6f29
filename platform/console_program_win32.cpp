// A command prompt hands wildcards to the program as they stand. The C runtime would expand
// them in argv when asked to with this variable, but finds the names through the narrow
// functions, which hand a name that the ANSI code page cannot hold as look-alikes or '?' (a
// name that no file has); so the program expands them itself by the names' wide forms
// (wildcards.h), and asks for no expansion here.
extern "C" {
extern int _dowildcard;
int _dowildcard = 0;
}
