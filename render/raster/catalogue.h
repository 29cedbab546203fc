// The sprite catalogue: every picture set loaded by name and index from the
// embedded picture files.
#pragma once

#include "base/png_codec.h"
#include "render/raster/catalogue_table.h"

// A picture of the catalogue. A missing index (img_tome 6) or an unreadable
// file gives an empty picture, which draws nothing.
const RgbaImage& Pic(Img set, int index);

// A picture decoded from its embedded file apart from the catalogue, as Pic()
// would decode it; it touches nothing shared, so any thread may call it.
RgbaImage DecodeCataloguePicture(Img set, int index);

// Hands the catalogue a picture decoded apart, unless it holds that picture
// already (whose references must stay valid): the next Pic() returns it.
void AdoptPicture(Img set, int index, RgbaImage&& image);

// Lets a picture's pixels go once they have been laid into a buffer; the next
// Pic() decodes them again into the same picture, so references stay valid.
void ReleasePicture(Img set, int index);

// True when every picture of the catalogue decoded at its catalogue size.
bool CatalogueComplete();
