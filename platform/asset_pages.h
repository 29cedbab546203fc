// Memory of the files the executable carries, and of its large buffers.
#pragma once

// Lets go of the pages of the embedded files read so far (the music written
// out, the sounds converted, the pictures decoded): they are read back from
// the executable if ever touched again.
void ReleaseEmbeddedAssetPages();

// Every allocation of a quarter megabyte or more gets a mapping of its own and
// goes back to the system when freed (the stage pictures' buffers): without a
// fixed threshold the C library raises it after the first such free and later
// buffers stay in the heap once freed.
void ReturnLargeBuffersWhenFreed();
