// The program's entry point: the application object defined by the program
// does the rest.
#include "afx/winapp.h"

int main(int argc, char **argv) { return AfxWinMain(argc, argv); }
