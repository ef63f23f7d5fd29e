/* show_line.c with the bare header names of older programs:
 * #include "lcd_api.h" and "brantor.h". */
#define SHOW_LINE_BARE_INCLUDES
#include "show_line.c"
