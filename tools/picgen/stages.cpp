// Stage pictures of the four stage sets, drawn in code.
#include "tools/picgen/picgen.h"

void DrawStagePictures(PictureBook&) {}
