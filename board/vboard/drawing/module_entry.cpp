// The table vboard finds the drawing by.
#include "drawing_module.h"
#include "png_drawing.h"
#include "window_drawing.h"

extern "C" __attribute__((visibility("default"))) const vboard_drawing::Module *vboard_drawing_module()
{
	// The caller keeps a pointer to this table, so it needs static storage to stay valid after the
	// return.
	static const vboard_drawing::Module module{vboard_drawing::kInterfaceVersion, vboard_drawing::Png,
	                                           vboard_drawing::ServeWithWindow};
	return &module;
}
