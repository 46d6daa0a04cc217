// a brush
Brush
Value 2.5
xsize 7
ysize 9
bias 0.25
Type 8192
AutoRotate 1
MaskExpr "1-r*r"
FileName "a ""quoted"" name.png"
InvertImage 1
BrushEnd
