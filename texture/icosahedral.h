// The icosahedral re-layout of a texture, in place and row by row: the picture cut into 11 equal
// columns, its lower third laid out as five triangles standing on the south edge, its upper third
// as five triangles hanging from the north edge half a column along, and its middle third as a
// strip sheared sideways, all on a background colour (the unfolded net of an icosahedron). The
// net layout maps the same three bands the other way: each triangle widened to full columns,
// then the first ten columns stretched over the whole width.
//
// Nearest pixels only: every position is truncated toward zero after adding a half. Rows are
// independent (each is read into a buffer before it is written back), so they run in parallel.
#pragma once

#include <cstdint>

class DocCommandTable;
class VideoBuffer;
struct DocContext;

// The re-layouts of a texture; `background` is 0x00BBGGRR. Progress "Processing Icosahedral
// Projection"; 0, or -1 after a cancel (the cancel left set; the rows not reached unchanged).
int ProjectTextureIcosahedral(VideoBuffer& texture, uint32_t background);
int ProjectTextureIcosahedralNet(VideoBuffer& texture, uint32_t background);

// Texture > Other Maps > "&Icosahedral Projection...": Ctrl held asks the background colour
// first (kept until the program exits, black at first), Shift held runs the net layout. A texture
// change with its undo step.
void RunIcosahedralProjection(DocContext& context);
void RegisterIcosahedralCommands(DocCommandTable& table);
