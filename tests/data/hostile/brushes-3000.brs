Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12288
BrushEnd
Brush
xsize 1025
ysize 1025
Type 12289
BrushEnd
