// Memory of the files the executable carries.
#pragma once

// Lets go of the pages of the embedded files read so far (the music written
// out, the sounds converted, the pictures decoded): they are read back from
// the executable if ever touched again.
void ReleaseEmbeddedAssetPages();
