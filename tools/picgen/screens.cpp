// Title, card, ending, distant scenery and radar pictures, drawn in code.
#include "tools/picgen/picgen.h"

void DrawScreenPictures(PictureBook&) {}
