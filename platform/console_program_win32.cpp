// A command prompt hands wildcards to the program as they stand; the C runtime expands them
// in argv, in name order, when the program asks for it with this variable, so that
// `quorrel-render.exe --info C:\Samples\*.wav` checks every file as a shell would have it.
// A pattern that matches nothing stays as it was typed.
extern "C" {
extern int _dowildcard;
int _dowildcard = -1;
}
