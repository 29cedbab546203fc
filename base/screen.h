// The back buffer, the four off-screen picture buffers and the drawing state.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// An RGB surface, one 0x00RRGGBB word per pixel.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  void Resize(int w, int h, uint32_t fill = 0) {
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
    pixels.assign(static_cast<size_t>(width) * height, fill);
  }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Pixels shown over a frame without being written into it (the operator
// panels): spans of rows inside the frame, disjoint, in order of row then
// column, each with its pixels in `pixels` from `at` on.
struct Overlay {
  struct Span {
    int y, x0, x1;
    uint32_t at;
  };
  std::vector<Span> spans;
  std::vector<uint32_t> pixels;
};

// Writes the overlay's pixels into a surface of the frame's size.
inline void LayOverlay(const Overlay& overlay, Surface& s) {
  for (const Overlay::Span& span : overlay.spans) {
    std::copy_n(&overlay.pixels[span.at], span.x1 - span.x0, &s.At(span.x0, span.y));
  }
}

// One pixel of a text's glyphs: its index in the surface and its coverage.
struct GlyphInk {
  uint32_t at;
  uint8_t alpha;
};

// A glyph pixel of coverage a (1..255) in colour over the screen pixel d:
// each channel (c a + d (255 - a)) / 255, rounded down. The three channels
// are worked in 16-bit lanes of one word, where v / 255 is
// (v + 1 + v / 256) / 256 for every v up to 255 * 255.
inline uint64_t GlyphLanes(uint32_t c) {
  return (static_cast<uint64_t>(c & 0xFF0000u) << 16) | (static_cast<uint64_t>(c & 0xFF00u) << 8) | (c & 0xFFu);
}
// The colour of lanes each holding c a + d (255 - a).
inline uint32_t GlyphLanesColour(uint64_t v) {
  constexpr uint64_t kLow = 0x00FF00FF00FFull;
  const uint64_t q = ((v + 0x000100010001ull + ((v >> 8) & kLow)) >> 8) & kLow;
  return static_cast<uint32_t>(((q >> 16) & 0xFF0000u) | ((q >> 8) & 0xFF00u) | (q & 0xFFu));
}
inline uint32_t BlendGlyphPixel(uint32_t d, uint32_t colour, uint32_t a) {
  if (a == 255) return colour & 0xFFFFFFu;
  return GlyphLanesColour(GlyphLanes(colour) * a + GlyphLanes(d) * (255 - a));
}

// Raster modes of boxes and lines.
enum class DrawMode : uint8_t {
  Copy,         // the pen colour replaces the screen
  MaskPen,      // screen AND pen (darkening)
  MergeNotPen,  // screen OR NOT pen
  MaskPenNot,   // pen AND NOT screen
};

constexpr uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
         static_cast<uint32_t>(b & 0xFF);
}

// The colours of the game's texts and marks.
namespace text_colour {
inline constexpr uint32_t kBlack = Rgb(0, 0, 0);
inline constexpr uint32_t kWhite = Rgb(255, 255, 255);
inline constexpr uint32_t kRed = Rgb(255, 0, 0);
inline constexpr uint32_t kGreen = Rgb(0, 255, 0);
inline constexpr uint32_t kBlue = Rgb(0, 0, 255);
inline constexpr uint32_t kYellow = Rgb(255, 255, 0);
inline constexpr uint32_t kMagenta = Rgb(255, 0, 255);
inline constexpr uint32_t kCyan = Rgb(0, 255, 255);
}  // namespace text_colour

constexpr int kBackBufferWidth = 518;   // 7770 units
constexpr int kBackBufferHeight = 443;  // 6645 units
constexpr double kUnitsPerPixel = 15.0;

// What a buffer pair was last filled from.
struct PairSource {
  const void* image = nullptr;
  const void* mask = nullptr;
  int width = 0, height = 0, originX = 0, spanX = 0, originY = 0, spanY = 0;
  bool operator==(const PairSource&) const = default;
};

// A buffer pair read as runs per row: spans whose mask is black are copied
// straight from the image, spans of other mask values go through the AND and
// XOR, and the rest (white mask over a black image) leave the screen as it is.
struct PairRuns {
  enum Kind : uint8_t { kCopy, kMasked };
  struct Span {
    uint16_t begin, end;
    Kind kind;
  };
  std::vector<Span> spans;
  std::vector<uint32_t> rowStart;  // spans of row y: [rowStart[y], rowStart[y + 1])
  // The buffers the runs were read from.
  const uint32_t* mask = nullptr;
  const uint32_t* image = nullptr;
  int width = 0, height = 0;
};

// An outlined text composed once: the pixels its three passes leave in a
// fixed colour, and the pixels that blend with what lies under them, each with
// its coverage layers in drawing order.
struct TextPicture {
  // What it was composed from.
  std::string text;
  uint32_t colour = 0, shadowColour = 0;
  float leftPx = 0, topPx = 0;
  const void* face = nullptr;
  int width = 0, height = 0;
  uint64_t lastUse = 0;
  bool kept = false;  // composed ahead and never let go
  // The pixels it touches, in screen order, as segments of neighbouring
  // pixels: segment i covers segments[i].at onwards, its values in value from
  // its start to the next one's (the last entry only ends the one before).
  // A fixed pixel's value stays; a blended one's is its blend over the screen
  // pixel it was last laid over.
  struct Segment {
    uint32_t at, start;
  };
  std::vector<Segment> segments;
  std::vector<uint32_t> value;
  // Pixels under one partial layer, at slot in value: the layer's colour
  // times its coverage, in lanes, and what is left of the screen pixel in
  // each colour's lane (none in the fourth).
  struct SingleBlend {
    uint64_t ink, keeps;
    uint32_t at, slot;
  };
  std::vector<SingleBlend> singleBlends;
  // Pixels under two partial layers: the first as above, then the one over it.
  struct DoubleBlend {
    uint64_t ink, keeps, overInk, overKeeps;
    uint32_t at, slot;
  };
  std::vector<DoubleBlend> doubleBlends;
  // Pixels under more partial layers, each a layer as above.
  struct MultiBlend {
    uint32_t at, slot, layersFrom, layersTo;
  };
  std::vector<MultiBlend> multiBlends;
  struct Layer {
    uint64_t ink;
    uint32_t keep;
  };
  std::vector<Layer> layers;
  // Every blended pixel (the single ones, the double ones, then the others):
  // the screen pixel it was last laid over.
  std::vector<uint32_t> under;
  // The pixels it touches lie in [x0, x1] x [y0, y1] (none when x1 < x0).
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

// A word of an outlined text composed on its own, as it was composed: texts
// of several words are laid from their words' pictures, moved along the row,
// where no word's pixels meet another's (see render/raster/text_compose).
struct TextPiece {
  std::string word;
  std::array<uint32_t, 3> colours{};
  std::array<int, 3> lefts{}, tops{}, bottoms{};  // the passes' boxes it was composed in
  const void* face = nullptr;
  int width = 0, height = 0;
  int advance = 0;     // of the pen over the word
  bool whole = false;  // nothing of it was cut off where it was composed
  bool kept = false;   // composed ahead and never let go
  uint64_t lastUse = 0;
  TextPicture picture;
};

// A caption of the window's controls set in their face: the coverage of its
// glyphs and the left edge of each character.
struct LaidOutText {
  int width = 0;
  std::vector<uint8_t> alpha;  // width x the controls' text height
  std::vector<int> charLeft;   // one per character, then the end
};

struct LaidOutCaption {
  std::string text;
  int maxWidth = 0;
  const void* face = nullptr;
  uint64_t lastUse = 0;
  LaidOutText laidOut;
};

// A sprite picture scaled once to a size and facing: the opaque pixels of
// each row as runs of their colours, and a copy of the picture it was scaled
// from, so that a picture changed in place is scaled again.
struct ScaledSprite {
  struct Key {
    const uint32_t* source = nullptr;
    int sourceWidth = 0, sourceHeight = 0, width = 0, height = 0;
    bool mirror = false;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = reinterpret_cast<size_t>(k.source);
      for (const int v : {k.sourceWidth, k.sourceHeight, k.width, k.height, static_cast<int>(k.mirror)}) {
        h = (h ^ static_cast<size_t>(v)) * 0x100000001B3ull;
      }
      return h;
    }
  };
  struct Run {
    uint16_t begin, end;  // columns of the scaled picture
    uint32_t at;          // index of the first colour in `colours`
  };
  std::vector<uint32_t> sourcePixels;
  std::vector<uint32_t> colours;
  std::vector<Run> runs;
  std::vector<uint32_t> rowStart;  // runs of row y: [rowStart[y], rowStart[y + 1])
  uint64_t lastUse = 0;
};

// The tiles of a surface drawn on since a picture of it was kept: a bit for
// every kTileWidth columns, in one word for every band of kTileHeight rows.
struct DrawnTiles {
  static constexpr int kTileWidth = 16, kTileHeight = 8;
  static constexpr int kMaxWidth = 64 * kTileWidth;  // the widest surface a band's word holds
  std::vector<uint64_t> bands;

  // No tile drawn, on a surface of that height.
  void Reset(int height) { bands.assign(static_cast<size_t>((height + kTileHeight - 1) / kTileHeight), 0); }
  // Marks the tiles of the pixels [x0, x1] x [y0, y1] of a width x height surface.
  void Mark(int x0, int y0, int x1, int y1, int width, int height) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width - 1);
    y1 = std::min(y1, height - 1);
    if (x0 > x1 || y0 > y1) return;
    const int t0 = x0 / kTileWidth, t1 = x1 / kTileWidth;
    const uint64_t bits = (t1 >= 63 ? ~0ull : (2ull << t1) - 1) & ~((1ull << t0) - 1);
    for (int band = y0 / kTileHeight; band <= std::min(y1 / kTileHeight, static_cast<int>(bands.size()) - 1); ++band) {
      bands[static_cast<size_t>(band)] |= bits;
    }
  }
  // Calls f(x0, x1, y0, y1) for each run of drawn tiles in a band, as the
  // pixels [x0, x1) x [y0, y1) of a width x height surface, and clears them.
  template <typename F>
  void Take(int width, int height, F&& f) {
    for (size_t band = 0; band < bands.size(); ++band) {
      uint64_t bits = bands[band];
      bands[band] = 0;
      const int y0 = static_cast<int>(band) * kTileHeight, y1 = std::min(y0 + kTileHeight, height);
      while (bits != 0) {
        const int t = std::countr_zero(bits);
        const uint64_t rest = ~(bits >> t);
        const int n = rest == 0 ? 64 - t : std::countr_zero(rest);
        bits = t + n >= 64 ? 0 : bits & ~(((1ull << n) - 1) << t);
        f(t * kTileWidth, std::min((t + n) * kTileWidth, width), y0, y1);
      }
    }
  }
};

// Pixels that a later opaque drawing of the same frame paints over: per row,
// sorted and disjoint column intervals [begin, end). While `on`, drawing may
// leave them as they are. Kept between frames with what it was made from.
struct Cover {
  struct Span {
    uint16_t begin, end;
  };
  bool on = false;
  PairSource source;
  std::array<int, 8> geometry{};  // the copy's corner, the box, the buffer's size
  std::vector<Span> spans;
  std::vector<uint32_t> rowStart;  // spans of row y: [rowStart[y], rowStart[y + 1])
  int rowsFrom = INT32_MAX;        // the next scaled picture leaves the rows from here down alone
  // Thick lines drawn under it, by the hash of their segments (ax, ay, bx,
  // by, width each): the parts of their rows it leaves open.
  struct RowSpan {
    uint16_t y, x0, x1;  // columns [x0, x1) of row y
  };
  struct KeptLines {
    std::vector<int> key;
    std::vector<RowSpan> spans;
    std::vector<uint32_t> segmentEnd;  // spans of segment k end at segmentEnd[k]
    std::vector<bool> real;            // segments drawn in floating point each time
  };
  std::unordered_map<uint64_t, KeptLines> lines;
  // Once the covering copies are painted and the cover kept, the back
  // buffer's covered pixels hold what they painted, but for the tiles drawn
  // on since; the next covering lays back only those from `picture`.
  bool kept = false;
  bool layable = false;    // the pair's copy paints only the cover (no masked spans)
  std::string paintedKey;  // what the painting of the kept pixels drew besides the copies
  Surface picture;
  DrawnTiles drawn;
};

// A sky of a clear, lines of one colour and a dot of another over them, kept
// as the runs of its rows by the lines it is drawn from.
struct KeptSky {
  std::vector<int> key;
  // Over the clear, pairs of words: a run's first pixel in the buffer, and
  // its length << 1 | 0 for the lines, 1 for the dot.
  std::vector<uint32_t> runs;
  uint64_t lastUse = 0;
};

struct Screen {
  Surface back;
  Surface panelCanvas;  // where the panels are drawn when they change, beside the frame
  Surface picture1[4];  // pairs 0 and 2: the lower buffer the mask, the higher the image
  PairSource pairSource[2];
  // The fill each pair held before its last one, kept so that two pictures
  // taking turns in a pair are swapped back in rather than scaled again.
  Surface spareMask[2];
  Surface spareImage[2];
  PairSource spareSource[2];
  PairRuns pairRuns[2];
  PairRuns spareRuns[2];
  PairRuns pictureRuns;  // of the last picture scaled straight into the screen
  // Copy-mode boxes not painted yet while the backdrop is deferred: the next
  // masked copy paints them only where its picture leaves them visible.
  struct PendingFill {
    int x0, y0, x1, y1;  // inclusive pixel bounds, inside the buffer
    uint32_t colour;
    bool operator==(const PendingFill&) const = default;
  };
  bool deferFills = false;
  std::vector<PendingFill> pendingFills;
  Cover cover;
  // What the last masked copy over held-back boxes was painted from. When
  // the same backdrop comes twice running and its boxes cover the whole
  // buffer, the picture it leaves is kept, with the tiles of the back buffer
  // drawn on since: the next such backdrop is laid back on those tiles only.
  struct BackdropMemo {
    bool known = false;  // the fields below describe the last backdrop
    bool kept = false;   // `picture` holds it and `drawn` is kept up
    Surface picture;
    std::array<int, 4> region{};  // x0, y0, x1, y1: the pixels [x0, x1) x [y0, y1) it decides
    std::vector<PendingFill> fills;
    std::array<int, 7> place{};  // left, top, width, height, source x, source y, pair
    const uint32_t* mask = nullptr;
    const uint32_t* image = nullptr;
    const uint32_t* back = nullptr;
    int backWidth = 0, backHeight = 0;
    DrawnTiles drawn;
    // A line or a masked copy drawn after that copy while the backdrop is
    // still held back: a copy's place as above with its pair's buffers, or
    // a line's ends, pen width, mode and -1, with its colour.
    struct Step {
      std::array<int, 7> place{};
      const uint32_t* mask = nullptr;
      const uint32_t* image = nullptr;
      uint32_t colour = 0;
      bool operator==(const Step&) const = default;
    };
    // The steps of the last backdrop (what `picture` holds comes after them
    // all) and those of the one being drawn.
    std::vector<Step> steps, current;
    // Open: the steps after the copy are being noted. Laid back: the picture
    // was laid back in place of the copy and the first current.size() steps
    // came as last time, so that they were skipped.
    enum class Chain : uint8_t { kClosed, kOpen, kLaidBack } chain = Chain::kClosed;
    bool keepable = false;  // the copy came as last time and left the same pixels whatever lay under it
    bool whole = false;     // over boxes covering the buffer (else an opaque copy, deciding its own box)
    // A darkening box (screen AND pen) drawn over the kept backdrop: the
    // tiles whose pixels in the box hold the picture darkened by it and
    // nothing drawn since. From the lay-back on they wait for the same box:
    // a drawing over them first lays the picture back there, and the box
    // darkens only the other tiles.
    DrawnTiles dark;
    DrawnTiles beforeBox;          // the tiles drawn on between the lay-back and the box
    std::array<int, 4> darkBox{};  // x0, y0, x1, y1: the box's pixels [x0, x1] x [y0, y1]
    uint32_t darkPen = 0;
    bool darkWaiting = false;
    bool darkened = false;  // set aside as the spare after a darkening box came over it
    // Pixels of the darkened tiles that thin lines drew on after the box,
    // with what they held before: the lay-back puts that back on them, last
    // first, so that their tiles stay dark. (A stain on a tile drawn on since
    // is laid back too, under the picture laid back there next.)
    struct Stain {
      uint32_t at;  // index in the back buffer
      uint32_t was;
    };
    std::vector<Stain> stains;
  } backdrop;
  // The kept backdrop before the last one, when it was kept over boxes
  // covering the buffer: a backdrop taking turns with it (a sky that flashes)
  // is laid back whole from it.
  BackdropMemo spareBackdrop;
  std::vector<TextPicture> textPictures;  // the most recently drawn outlined texts
  std::vector<KeptSky> skies;             // the most recently painted
  uint64_t skyUses = 0;
  uint64_t textUses = 0;
  std::vector<TextPiece> textPieces;  // the words of the most recently composed texts
  // The texts last laid from their words, newest last: one drawn again is
  // composed whole, to be laid from the cache while it stays.
  struct LaidText {
    std::string text;
    uint32_t colour = 0, shadowColour = 0;
    float leftPx = 0, topPx = 0;
  };
  std::vector<LaidText> laidTexts;
  std::unordered_map<ScaledSprite::Key, ScaledSprite, ScaledSprite::KeyHash> sprites;  // the most recently drawn
  size_t spritePixels = 0;  // picture and scaled pixels the sprites hold
  uint64_t spriteUses = 0;
  std::vector<LaidOutCaption> captions;  // the most recently drawn control captions
  uint64_t captionUses = 0;
  // The shown panels as last drawn, shown over the frame when it is
  // presented, and a key made of everything they were drawn from.
  std::string panelKey;
  Overlay panels;
  int penWidth = 1;
  DrawMode drawMode = DrawMode::Copy;
  uint32_t backColour = 0;
  uint32_t textColour = 0;
};
