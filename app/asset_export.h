// Pictures the asset tool makes for people rather than for the game: a
// contact sheet of every picture set and, for every stage layout, the stage
// picture where the game places it with the floor plan drawn over it.
#pragma once

#include "base/png_codec.h"
#include "base/world.h"
#include "render/raster/catalogue_table.h"

// Every picture of the set enlarged on a checkerboard, its index beside it.
RgbaImage ContactSheetPicture(Img set);

// Where a layout's stage picture and floors lie.
struct LayoutPlan {
  // The picture's top-left corner in world pixels: where the play frame put
  // it on screen, moved by the scroll.
  int pictureLeftPx = 0, pictureTopPx = 0;
  int pictureWidthPx = 0,
      pictureHeightPx = 0;                              // on screen (the picture doubled)
  Single floorY[9]{}, floorLeft[9]{}, floorRight[9]{};  // world units
};

// Sets the world up for the layout as a scene of it would be and asks the
// game's own floor plan, camera and background step where everything goes.
// The world must have been through the start-up; its buffer pair 0 is left
// holding the layout's stage picture.
LayoutPlan PlanLayoutProc(World& world, Integer layout);

// The overlay of one layout 1..11: the stage picture through its mask on a
// checkerboard, and each floor's walking line outlined over it, numbered.
struct LayoutOverlay {
  RgbaImage image;
  int leftPx = 0, topPx = 0;  // the world point of the image's corner, in pixels
};
LayoutOverlay LayoutOverlayPicture(World& world, Integer layout);

// The colour of the floor outlines in the overlay.
inline constexpr uint32_t kFloorOutlineColour = 0xFF00FF40u;
