LightParms
Gamma 1.00000e1308
SlopeAngleHigh 1e300
Ambient 0x1F ; a comment
Texture
"some \"quoted\" name.raw"
TextureEnd
LightParmsEnd
