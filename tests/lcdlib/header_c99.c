/* Compiled as C99 with warnings as errors: the public headers are valid C. */
#include "lcd_api.h"
#include "brantor.h"

int quasel_header_compiles_as_c99(void) { return ATF_LCDErrorName(ATF_LCD_ERR_NOFILE) != 0 && LCD_LINE2 == 0xC0; }
