LightParms
Ambient        0.10000
Gamma          0.66667
Type           0
LandOpacity    0.00000
SeaLevel       0.00000
SeaLowest      -1000.00000
SeaSatMin      0.00000
SeaSatMax      0.30000
SeaOpacity     0.00000
SeaEqual       0
SeaFloat       0
VertExag       1.00000
Unit           1
az             315.00000
el             45.00000
AbsColor       0
AbsMin         0.00000
AbsMax         2500.00000
IceNorth       0.90000
IceSouth       0.90000
IceColor       16777215
IceOpacity     0.70000
FbmStrength    0.10000
BlendLatVal    0.00000
BlendAltVal    1.00000
BlendSlopeVal  0.00000
BlendFacingVal 0.00000
BlendTextureVal 0.00000
BlendFacingNDir 0.00000
BlendFacingNVal 0.50000
BlendFacingSDir 180.00000
BlendFacingSVal 0.50000
FacingRelate   0

AltColor ColorList
Gamma 1.00000
Mode 1
Data
  83, 194, 108,
 144, 193,  58,
 197, 172,  64,
 219, 151, 119,
 255, 255, 255,
  48,  32,  16,
 221, 238, 255,
ColorListEnd

SeaColor ColorList
Gamma 1.00000
Mode 1
Data
  97,  65, 247,
  71,  89, 254,
  53, 116, 243,
  45, 143, 217,
ColorListEnd

LatColor ColorList
Gamma 1.00000
Mode 1
Data
  83, 194, 108,
  96, 196,  93,
 110, 197,  79,
 124, 197,  68,
 138, 195,  60,
 152, 191,  55,
 165, 187,  53,
 177, 182,  54,
 188, 176,  59,
 198, 171,  66,
 206, 165,  75,
 212, 160,  87,
 216, 155, 100,
 219, 152, 115,
 220, 149, 130,
 219, 147, 146,
 218, 147, 161,
 215, 148, 176,
 212, 150, 189,
 208, 153, 201,
 204, 158, 211,
 201, 163, 220,
 198, 170, 226,
 197, 177, 231,
 196, 184, 234,
 197, 192, 235,
 199, 200, 236,
 204, 208, 235,
 210, 216, 235,
 218, 224, 236,
 230, 234, 239,
 255, 255, 255,
ColorListEnd

NorthColor ColorList
Gamma 1.00000
Mode 1
Data
ColorListEnd

SouthColor ColorList
Gamma 1.00000
Mode 1
Data
ColorListEnd
SlopeAngleLow  0.00000
SlopeAngleHigh 90.00000

SlopeColor ColorList
Gamma 1.00000
Mode 1
Data
 102,  85,  68,
ColorListEnd

FracParms
Type 6
Seed 12345
Func "sinc(r)"
Plasma 125.00000, 4.00000
Procedural 1.00000, 1.90000, 7.00000, 1.00000, 2.00000, 1
Position -10.00000, -10.00000, -10.00000
Range 2.00000, 2.00000, 2.00000
Bounds 90.00000, -180.00000, 180.00000, -90.00000
Scale 0,1.00000, -1.00000, 0.00000
FracParmsEnd


TextureList
Texture
"",
0, 0, 64800, 4, 0,
0.000000, 1.000000,
 0, 1, 0, 0, 0, 1,
-9999.000000, 0.000000,
-180.000000, 90.000000, 0.000000, -90.000000,
1, 1, 0, 0, 1, 33554432
TextureEnd


TextureListEnd
LightParmsEnd
