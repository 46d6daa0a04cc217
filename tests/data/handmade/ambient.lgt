LightParms
Ambient 0.3
SeaLevel 12.5
LightParmsEnd
