// The FastCAD 5.14 drawing that every MS2 contour file starts with, and its entity records.
//
// An MS2 contour file is this drawing followed by one polyline entity per contour line. The
// drawing is our own, laid out as a FastCAD 5.14 drawing of the mapping program is: the
// identification line, a header whose field at byte 236 holds the highest entity number used
// (6826 here), the layer table, the line styles, the grids, the views, a reserved block and the
// drawing's own entities (a frame and axes). Every number is little-endian. An entity is a
// 38-byte header and its points as pairs of floats, so the entities of a file form a chain of
// records of 38 + 8n bytes from the first one to the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FileOperations {

inline constexpr size_t kFastCadTemplateSize = 32653;
inline constexpr size_t kFastCadHighestEntityOffset = 236;
inline constexpr uint32_t kFastCadTemplateHighestEntity = 6826;
inline constexpr size_t kFastCadEntityHeaderSize = 38;

// The drawing's bytes (kFastCadTemplateSize of them, made once).
const std::vector<uint8_t>& FastCadTemplate();
// Where the drawing's own entities begin.
size_t FastCadTemplateEntities();

// The header of a polyline entity of `points` points (38 bytes at `out`): length 38 + 8n, type 3,
// the entity number, the smoothing type and resolution, and the point count.
void PutFastCadPolylineHeader(uint8_t* out, uint32_t points, uint32_t number, int smoothingType,
                              int smoothingResolution);

}  // namespace FileOperations
